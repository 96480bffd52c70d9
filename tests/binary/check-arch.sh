#!/bin/sh
# The tree's library is built for its host's CPU: the ELF class and machine
# (or the PE format) that the host's architecture (DICT_HOST_ARCH) calls
# for, and for an ELF library that CPU's byte order (s390x, ppc64 and mips
# are big-endian).  Run through tests/harness/run.sh for the tree.
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/binary/pe.sh"
# ARCH: what readelf -h says of the class and the machine; for Windows
# (x86, x64) the PE format that objdump -f names.
case $DICT_HOST_ARCH in
    amd64) want="ELF64 Advanced Micro Devices X86-64" ;;
    i386)  want="ELF32 Intel 80386" ;;
    arm64) want="ELF64 AArch64" ;;
    armhf) want="ELF32 ARM" ;;
    s390x) want="ELF64 IBM S/390" ;;
    ppc64|ppc64el) want="ELF64 PowerPC64" ;;
    mips64el) want="ELF64 MIPS R3000" ;;
    mips)  want="ELF32 MIPS R3000" ;;
    riscv64) want="ELF64 RISC-V" ;;
    x86)   want="PE pei-i386" ;;
    x64)   want="PE pei-x86-64" ;;
    *) die "check-arch.sh: no expectation for the architecture $DICT_HOST_ARCH" ;;
esac
if is_pe "$DICT_LIBRARY"; then
    got="PE $(objdump -f "$DICT_LIBRARY" | sed -n 's/.*file format //p')"
else
    got=$(readelf -h "$DICT_LIBRARY" | sed -n 's/^ *Class: *//p; s/^ *Machine: *//p' | tr '\n' ' ' | sed 's/ *$//')
fi
if [ "$got" = "$want" ]; then
    ok "$(basename "$DICT_LIBRARY") is $got, for $DICT_HOST_ARCH"
else
    fail "$(basename "$DICT_LIBRARY") is \"$got\", not \"$want\" for $DICT_HOST_ARCH"
fi
if ! is_pe "$DICT_LIBRARY"; then
    case $DICT_HOST_ARCH in
        s390x|ppc64|mips) order="big endian" ;;
        *) order="little endian" ;;
    esac
    data=$(readelf -h "$DICT_LIBRARY" | sed -n 's/^ *Data: *//p')
    case $data in
        *"$order") ok "$(basename "$DICT_LIBRARY") is $order, as $DICT_HOST_ARCH is" ;;
        *) fail "$(basename "$DICT_LIBRARY") is \"$data\", not $order as $DICT_HOST_ARCH is" ;;
    esac
fi
summary
