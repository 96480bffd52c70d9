# Builds for 32-bit MIPS, big-endian, o32 ABI (mips: the CPU of many older
# embedded devices; a Debian architecture up to Debian 10), with Debian's
# cross compiler (g++-mips-linux-gnu), against a Tcl for that CPU whose
# tclConfig.sh TCL_CONFIG_SH names; see linux-cross.cmake.
#
#   cmake -S . -B b -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mips.cmake \
#         -DTCL_CONFIG_SH=build/hosts/tcl8.4-mips/lib/tclConfig.sh

set(DICT_CROSS_TRIPLET mips-linux-gnu)
set(DICT_CROSS_PROCESSOR mips)
set(DICT_CROSS_QEMU qemu-mips)
# 64-bit file offsets, as for armhf: a 32-bit guest under qemu-user on a
# 64-bit kernel sees ext4's 64-bit directory offsets, on which plain
# readdir fails with EOVERFLOW.
set(DICT_CROSS_FLAGS "-D_FILE_OFFSET_BITS=64")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
