# Builds for 64-bit PowerPC (ppc64), big-endian, with Debian's cross
# compiler (g++-powerpc64-linux-gnu), against a Tcl for that CPU whose
# tclConfig.sh TCL_CONFIG_SH names; see linux-cross.cmake.
#
#   cmake -S . -B b -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/ppc64.cmake \
#         -DTCL_CONFIG_SH=build/hosts/tcl8.4-ppc64/lib/tclConfig.sh

set(DICT_CROSS_TRIPLET powerpc64-linux-gnu)
set(DICT_CROSS_PROCESSOR ppc64)
set(DICT_CROSS_QEMU qemu-ppc64)
set(DICT_CROSS_FLAGS "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
