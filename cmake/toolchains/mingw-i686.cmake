# Builds for 32-bit Windows (x86) with mingw-w64, against the Windows Tcl
# whose tclConfig.sh TCL_CONFIG_SH names (the host tcl8.4-win32 of
# tests/hosts: build/hosts/tcl8.4-win32/lib/tclConfig.sh).
#
#   cmake -S . -B bw32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-i686.cmake \
#         -DTCL_CONFIG_SH=build/hosts/tcl8.4-win32/lib/tclConfig.sh

set(DICT_MINGW_TRIPLET i686-w64-mingw32)
set(DICT_MINGW_PACKAGE g++-mingw-w64-i686)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
