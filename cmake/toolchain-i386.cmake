# Builds the library and its test suite for 32-bit x86 on an amd64 Debian
# machine, against the i386 Tcl (packages g++-multilib, tcl8.6-dev:i386,
# libtcl8.6:i386; tests/stages/40-i386.sh installs them):
#
#   cmake -S . -B build32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i386.cmake
#   cmake --build build32 && ctest --test-dir build32
#
# There `long` is 32 bits wide and the interpreter registers "wideInt".  The
# i386 tclsh cannot be installed beside the native one, so the build also
# makes a small host shell (tests/i386/hostshell.c) linked to the i386
# libtcl, and the script tests run in it.
#
# DICT_I386_ROOT may name a directory into which the i386 Tcl packages were
# unpacked (dpkg-deb -x) instead of installed; the shell then needs
# TCL_LIBRARY pointing at that tree's init.tcl.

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

set(DICT_I386_ROOT "" CACHE PATH "Root of unpacked i386 Tcl packages (empty: installed)")
set(TCL_CONFIG_SH "${DICT_I386_ROOT}/usr/lib/i386-linux-gnu/tcl8.6/tclConfig.sh"
    CACHE FILEPATH "tclConfig.sh of the i386 host")

# The host shell target, added right after project(dict).
set(CMAKE_PROJECT_dict_INCLUDE "${CMAKE_CURRENT_LIST_DIR}/../tests/i386/hostshell.cmake")
