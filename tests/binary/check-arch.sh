#!/bin/sh
# The tree's library is built for its host's CPU: the ELF class and machine
# (or the PE format) that the host's architecture (DICT_HOST_ARCH) calls
# for.  Run through tests/harness/run.sh for the tree.
. "$(dirname "$0")/../harness/lib.sh"
# ARCH: what readelf -h says of the class and the machine.
case $DICT_HOST_ARCH in
    amd64) want="ELF64 Advanced Micro Devices X86-64" ;;
    i386)  want="ELF32 Intel 80386" ;;
    *) die "check-arch.sh: no expectation for the architecture $DICT_HOST_ARCH" ;;
esac
got=$(readelf -h "$DICT_LIBRARY" | sed -n 's/^ *Class: *//p; s/^ *Machine: *//p' | tr '\n' ' ' | sed 's/ *$//')
if [ "$got" = "$want" ]; then
    ok "$(basename "$DICT_LIBRARY") is $got, for $DICT_HOST_ARCH"
else
    fail "$(basename "$DICT_LIBRARY") is \"$got\", not \"$want\" for $DICT_HOST_ARCH"
fi
summary
