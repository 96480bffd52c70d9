# Builds for 64-bit ARM (arm64), little-endian, with Debian's cross compiler
# (g++-aarch64-linux-gnu), against a Tcl for that CPU whose tclConfig.sh
# TCL_CONFIG_SH names; see linux-cross.cmake.
#
#   cmake -S . -B b -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64.cmake \
#         -DTCL_CONFIG_SH=build/hosts/tcl8.4-arm64/lib/tclConfig.sh

set(DICT_CROSS_TRIPLET aarch64-linux-gnu)
set(DICT_CROSS_PROCESSOR aarch64)
set(DICT_CROSS_QEMU qemu-aarch64)
set(DICT_CROSS_FLAGS "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
