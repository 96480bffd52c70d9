# Builds for 32-bit ARM with hardware floating point (armhf), little-endian,
# with Debian's cross compiler (g++-arm-linux-gnueabihf), against a Tcl for
# that CPU whose tclConfig.sh TCL_CONFIG_SH names; see linux-cross.cmake.
#
#   cmake -S . -B b -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/armhf.cmake \
#         -DTCL_CONFIG_SH=build/hosts/tcl8.4-armhf/lib/tclConfig.sh

set(DICT_CROSS_TRIPLET arm-linux-gnueabihf)
set(DICT_CROSS_PROCESSOR armv7l)
set(DICT_CROSS_QEMU qemu-arm)
# 64-bit file offsets: under qemu-user on a 64-bit kernel a 32-bit guest
# sees ext4's 64-bit directory offsets, on which plain readdir fails with
# EOVERFLOW (the fuzz replays would find no inputs).
set(DICT_CROSS_FLAGS "-D_FILE_OFFSET_BITS=64")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
