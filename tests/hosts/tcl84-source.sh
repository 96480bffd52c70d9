#!/bin/sh
# Provider of a real Tcl 8.4.20, built from its source tarball into PREFIX
# (bin/tclsh8.4, lib/libtcl8.4.so, lib/libtclstub8.4.a, lib/tclConfig.sh,
# include/tcl.h), once: a prefix that already has its shell is reused.
#
#   sh tests/hosts/tcl84-source.sh PREFIX ARCH [threads]
#
# ARCH is Debian's name of the CPU: amd64 and i386 are built with this
# machine's gcc (-m32 for i386); arm64, armhf, s390x, ppc64, ppc64el,
# mips64el, riscv64 and mips (32-bit, big-endian) are cross-compiled with
# Debian's cross compiler of that CPU, and their shell runs under
# qemu-user.
#
# The source is Tcl 8.4.20's release tarball, or the directory it unpacks
# to: $TCL84_SRC, else ../shared/hosts/tcl8.4.20-src.tar.gz beside the
# project (tcl84-unpack.sh, which checks it before anything is built).
# Without it, or for another CPU without its cross compiler or emulator,
# the host cannot be had (exit 77, the reason on stderr).  A source that
# is no Tcl 8.4.20, or a build that fails, exits 1 with the reason (and
# the tail of the build's log).
#
# CFLAGS carry -fwrapv: without it gcc 12 miscompiles 8.4's formatting of
# the most negative integer.  A cross build cannot run configure's test
# programs, so their answers are given (what glibc has on every Linux
# CPU).  The 32-bit armhf and mips get 64-bit file offsets: under
# qemu-user on a 64-bit kernel they see ext4's 64-bit directory offsets, on
# which plain readdir fails with EOVERFLOW (glob, and so tcltest, would
# find nothing).
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/hosts/tcl84-unpack.sh"
prefix=${1:?usage: tcl84-source.sh PREFIX ARCH [threads]}
arch=${2:?usage: tcl84-source.sh PREFIX ARCH [threads]}
variant=${3:-}

cflags="-O2 -fwrapv"
triplet="" qemu=""
case $arch in
    amd64) cc=gcc ;;
    i386)  cc="gcc -m32" ;;
    arm64) triplet=aarch64-linux-gnu qemu=qemu-aarch64 ;;
    armhf) triplet=arm-linux-gnueabihf qemu=qemu-arm cflags="$cflags -D_FILE_OFFSET_BITS=64" ;;
    s390x) triplet=s390x-linux-gnu qemu=qemu-s390x ;;
    ppc64) triplet=powerpc64-linux-gnu qemu=qemu-ppc64 ;;
    ppc64el) triplet=powerpc64le-linux-gnu qemu=qemu-ppc64le ;;
    mips64el) triplet=mips64el-linux-gnuabi64 qemu=qemu-mips64el ;;
    riscv64) triplet=riscv64-linux-gnu qemu=qemu-riscv64 ;;
    mips)  triplet=mips-linux-gnu qemu=qemu-mips cflags="$cflags -D_FILE_OFFSET_BITS=64" ;;
    *) echo "tcl84-source: unknown architecture '$arch'" >&2; exit 1 ;;
esac
[ -n "$triplet" ] && cc=$triplet-gcc
conf="--enable-shared"
case $variant in
    "") ;;
    threads) conf="$conf --enable-threads" ;;
    *) echo "tcl84-source: unknown variant '$variant'" >&2; exit 1 ;;
esac

if [ -x "$prefix/bin/tclsh8.4" ] && [ -f "$prefix/lib/tclConfig.sh" ]; then
    exit 0
fi
tcl84_source_check unix
# What configure reads from the environment: the tools, and for a cross
# build the answers of the checks that would run a program.
set -- CC="$cc" CFLAGS="$cflags"
if [ -n "$triplet" ]; then
    needs_tool "$cc" "no cross compiler $cc for $arch (Debian: g++-$triplet)"
    needs_tool "$qemu" "no emulator $qemu for $arch (Debian: qemu-user)"
    set -- "$@" AR="$triplet-ar" RANLIB="$triplet-ranlib" \
        tcl_cv_api_serial=termios tcl_cv_strstr_unbroken=ok tcl_cv_strtoul_unbroken=ok \
        tcl_cv_strtod_unbroken=ok tcl_cv_strtod_buggy=ok ac_cv_func_memcmp_clean=yes \
        tcl_cv_putenv_copy=no
    conf="$conf --host=$triplet --build=x86_64-pc-linux-gnu"
fi

mkdir -p "$(dirname "$prefix")" || exit 1
log=$prefix.log
(
    set -e
    tcl84_source_unpack "$tmp"
    cd "$tcl84_tree/unix"
    env "$@" sh ./configure --prefix="$prefix" $conf
    make -j"$jobs"
    make install
) >"$log" 2>&1
status=$?
[ $status -eq 0 ] && [ -x "$prefix/bin/tclsh8.4" ] ||
    build_failed "$log" "$prefix" "tcl84-source: building Tcl 8.4.20 for $arch${variant:+ ($variant)}"
