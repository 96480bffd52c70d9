# Builds for 32-bit x86 on an amd64 Debian machine (g++-12-multilib), against
# the i386 Tcl: Debian's (tcl8.6-dev:i386), or another whose tclConfig.sh
# TCL_CONFIG_SH names (the Tcl 8.4.20 i386 host).  There `long` is 32 bits
# wide and the interpreter registers "wideInt".
#
#   cmake --preset i386            (the host tcl8.6-i386 of tests/hosts)
#   cmake -S . -B b32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i386.cmake

set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-m32")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-m32")
# Debian's multiarch directories: find_library and find_package look in
# lib/i386-linux-gnu, never in the amd64 one.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu
    /usr/lib/x86_64-linux-gnu/cmake)

set(TCL_CONFIG_SH "/usr/lib/i386-linux-gnu/tcl8.6/tclConfig.sh"
    CACHE FILEPATH "tclConfig.sh of the i386 host")
