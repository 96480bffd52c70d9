# Builds for 64-bit Windows (x64) with mingw-w64, against the Windows Tcl
# whose tclConfig.sh TCL_CONFIG_SH names (the host tcl8.4-win64 of
# tests/hosts: build/hosts/tcl8.4-win64/lib/tclConfig.sh).  Windows is
# LLP64: pointers have 64 bits, `long` 32, and tcl_platform(wordSize) is 4.
#
#   cmake -S . -B bw64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-x86_64.cmake \
#         -DTCL_CONFIG_SH=build/hosts/tcl8.4-win64/lib/tclConfig.sh

set(DICT_MINGW_TRIPLET x86_64-w64-mingw32)
set(DICT_MINGW_PACKAGE g++-mingw-w64-x86-64)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
