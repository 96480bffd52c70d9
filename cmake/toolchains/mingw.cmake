# The part that both Windows toolchains share (mingw-i686.cmake and
# mingw-x86_64.cmake set DICT_MINGW_TRIPLET and DICT_MINGW_PACKAGE, then
# include this): Debian's mingw-w64 cross compilers in their "posix"
# threading flavour, whose C++ library has std::thread (the test programs
# use it; the library itself uses no threads).
#
# Windows has no system Tcl to find: TCL_CONFIG_SH must name the
# tclConfig.sh of a Tcl built for Windows, such as the Tcl 8.4.20 hosts of
# tests/hosts (tcl84-windows.sh makes build/hosts/tcl8.4-win32 and -win64).
#
# What the binaries carry: anything that a Windows tclsh loads (the
# library, the test helper, a client extension) links -static-libgcc, and
# the programs link their runtime statically, so that each needs nothing
# but system DLLs and the host's tcl84.dll.

set(CMAKE_SYSTEM_NAME Windows)

foreach(_dict_tool gcc g++)
  find_program(DICT_MINGW_${_dict_tool} ${DICT_MINGW_TRIPLET}-${_dict_tool}-posix
    NO_CMAKE_FIND_ROOT_PATH)
  if(NOT DICT_MINGW_${_dict_tool})
    message(FATAL_ERROR "${DICT_MINGW_TRIPLET}-${_dict_tool}-posix not found: this toolchain "
      "needs the mingw-w64 cross compiler (Debian: apt-get install ${DICT_MINGW_PACKAGE})")
  endif()
endforeach()
set(CMAKE_C_COMPILER "${DICT_MINGW_gcc}")
set(CMAKE_CXX_COMPILER "${DICT_MINGW_g++}")
set(CMAKE_RC_COMPILER ${DICT_MINGW_TRIPLET}-windres)

# Libraries and headers of the target only.  CMake packages also in the
# prefixes a client names (CMAKE_PREFIX_PATH: a dict kit for Windows); the
# build machine's GoogleTest is not found, in Debian's multiarch directory
# that no Windows build searches, so tests/c builds it from source.
set(CMAKE_FIND_ROOT_PATH /usr/${DICT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
