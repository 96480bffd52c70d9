#!/bin/sh
# Provider of a real Tcl 8.4.20, built from its source tarball into PREFIX
# (bin/tclsh8.4, lib/libtcl8.4.so, lib/libtclstub8.4.a, lib/tclConfig.sh,
# include/tcl.h), once: a prefix that already has its shell is reused.
#
#   sh tests/hosts/tcl84-source.sh PREFIX amd64|i386 [threads]
#
# The tarball is $TCL84_SRC, else ../shared/hosts/tcl8.4.20-src.tar.gz
# beside the project; without it the host cannot be had (exit 2, the
# reason on stderr).  A build that fails exits 1 with the tail of its log.
#
# CFLAGS carry -fwrapv: without it gcc 12 miscompiles 8.4's formatting of
# the most negative integer.
. "$(dirname "$0")/../harness/lib.sh"
prefix=${1:?usage: tcl84-source.sh PREFIX ARCH [threads]}
arch=${2:?usage: tcl84-source.sh PREFIX ARCH [threads]}
variant=${3:-}
src=${TCL84_SRC:-$top/../shared/hosts/tcl8.4.20-src.tar.gz}

case $arch in
    amd64) cc=gcc ;;
    i386)  cc="gcc -m32" ;;
    *) echo "tcl84-source: unknown architecture '$arch'" >&2; exit 1 ;;
esac
conf="--enable-shared"
case $variant in
    "") ;;
    threads) conf="$conf --enable-threads" ;;
    *) echo "tcl84-source: unknown variant '$variant'" >&2; exit 1 ;;
esac

if [ -x "$prefix/bin/tclsh8.4" ] && [ -f "$prefix/lib/tclConfig.sh" ]; then
    exit 0
fi
if [ ! -f "$src" ]; then
    echo "no Tcl 8.4.20 source at $src (set TCL84_SRC to the tarball)" >&2
    exit 2
fi

mkdir -p "$(dirname "$prefix")" || exit 1
log=$prefix.log
(
    set -e
    tar -xzf "$src" -C "$tmp"
    cd "$tmp"/tcl8.4.20/unix
    CC="$cc" CFLAGS="-O2 -fwrapv" sh ./configure --prefix="$prefix" $conf
    make -j"$jobs"
    make install
) >"$log" 2>&1
status=$?
if [ $status -ne 0 ] || [ ! -x "$prefix/bin/tclsh8.4" ]; then
    tail -n 30 "$log" >&2
    echo "tcl84-source: building Tcl 8.4.20 for $arch${variant:+ ($variant)} FAILED (log: $log)" >&2
    rm -rf "$prefix"
    exit 1
fi
