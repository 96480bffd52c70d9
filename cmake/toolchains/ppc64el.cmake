# Builds for 64-bit PowerPC, little-endian (ppc64el), with Debian's cross
# compiler (g++-powerpc64le-linux-gnu), against a Tcl for that CPU whose
# tclConfig.sh TCL_CONFIG_SH names; see linux-cross.cmake.
#
#   cmake -S . -B b -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/ppc64el.cmake \
#         -DTCL_CONFIG_SH=build/hosts/tcl8.4-ppc64el/lib/tclConfig.sh

set(DICT_CROSS_TRIPLET powerpc64le-linux-gnu)
set(DICT_CROSS_PROCESSOR ppc64le)
set(DICT_CROSS_QEMU qemu-ppc64le)
set(DICT_CROSS_FLAGS "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
