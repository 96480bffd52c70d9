# Builds for IBM Z (s390x), 64-bit and big-endian, with Debian's cross
# compiler (g++-s390x-linux-gnu), against a Tcl for that CPU whose
# tclConfig.sh TCL_CONFIG_SH names; see linux-cross.cmake.
#
#   cmake -S . -B b -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/s390x.cmake \
#         -DTCL_CONFIG_SH=build/hosts/tcl8.4-s390x/lib/tclConfig.sh

set(DICT_CROSS_TRIPLET s390x-linux-gnu)
set(DICT_CROSS_PROCESSOR s390x)
set(DICT_CROSS_QEMU qemu-s390x)
set(DICT_CROSS_FLAGS "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
