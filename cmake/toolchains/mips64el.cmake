# Builds for 64-bit MIPS, little-endian, n64 ABI (mips64el), with Debian's
# cross compiler (g++-mips64el-linux-gnuabi64), against a Tcl for that CPU
# whose tclConfig.sh TCL_CONFIG_SH names; see linux-cross.cmake.
#
#   cmake -S . -B b -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mips64el.cmake \
#         -DTCL_CONFIG_SH=build/hosts/tcl8.4-mips64el/lib/tclConfig.sh

set(DICT_CROSS_TRIPLET mips64el-linux-gnuabi64)
set(DICT_CROSS_PROCESSOR mips64)
set(DICT_CROSS_QEMU qemu-mips64el)
set(DICT_CROSS_FLAGS "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
