# Builds for 64-bit RISC-V (riscv64), little-endian, with Debian's cross
# compiler (g++-riscv64-linux-gnu), against a Tcl for that CPU whose
# tclConfig.sh TCL_CONFIG_SH names; see linux-cross.cmake.
#
#   cmake -S . -B b -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/riscv64.cmake \
#         -DTCL_CONFIG_SH=build/hosts/tcl8.4-riscv64/lib/tclConfig.sh

set(DICT_CROSS_TRIPLET riscv64-linux-gnu)
set(DICT_CROSS_PROCESSOR riscv64)
set(DICT_CROSS_QEMU qemu-riscv64)
set(DICT_CROSS_FLAGS "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
