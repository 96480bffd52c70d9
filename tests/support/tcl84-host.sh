#!/bin/sh
# Builds a real Tcl 8.4.20 host from its source tarball, once, and prints
# the installation prefix (which holds bin/tclsh8.4, lib/libtcl8.4.so,
# lib/libtclstub8.4.a, lib/tclConfig.sh and include/tcl.h).
#
#   sh tests/support/tcl84-host.sh amd64|i386 [threads]
#
# The tarball is $TCL84_SRC, else ../shared/hosts/tcl8.4.20-src.tar.gz
# beside the project.  Hosts are cached under $DICT_HOSTS_DIR (default
# build/hosts): a prefix that already has its tclsh is reused as it is.
# Exits 2, with the reason on stderr, when there is no tarball and the
# caller may go on without the host; exits 1 when the host does not build,
# or when there is no tarball but DICT_REQUIRE_TCL84=1 (set by CI) says the
# host is required.
#
# CFLAGS carry -fwrapv: without it gcc 12 miscompiles 8.4's formatting of
# the most negative integer.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
arch=${1:?usage: tcl84-host.sh amd64|i386 [threads]}
variant=${2:-}
hosts=${DICT_HOSTS_DIR:-$top/build/hosts}
src=${TCL84_SRC:-$top/../shared/hosts/tcl8.4.20-src.tar.gz}

case $arch in
    amd64) cc=gcc ;;
    i386)  cc="gcc -m32" ;;
    *) echo "tcl84-host: unknown architecture '$arch'" >&2; exit 1 ;;
esac
conf="--enable-shared"
name=tcl8.4.20-$arch
case $variant in
    "") ;;
    threads) conf="$conf --enable-threads"; name=$name-threads ;;
    *) echo "tcl84-host: unknown variant '$variant'" >&2; exit 1 ;;
esac
prefix=$hosts/$name

if [ -x "$prefix/bin/tclsh8.4" ] && [ -f "$prefix/lib/tclConfig.sh" ]; then
    echo "$prefix"
    exit 0
fi
if [ ! -f "$src" ]; then
    echo "tcl84-host: no Tcl 8.4.20 source at $src (set TCL84_SRC to the tarball)" >&2
    if [ "${DICT_REQUIRE_TCL84:-0}" = 1 ]; then
        echo "tcl84-host: the host is required here (DICT_REQUIRE_TCL84=1)" >&2
        exit 1
    fi
    exit 2
fi

mkdir -p "$hosts" || exit 1
work=$(mktemp -d "$hosts/.build-$name.XXXXXX") || exit 1
log=$hosts/$name.log
jobs=$(nproc 2>/dev/null || echo 2)
(
    set -e
    tar -xzf "$src" -C "$work"
    cd "$work"/tcl8.4.20/unix
    CC="$cc" CFLAGS="-O2 -fwrapv" sh ./configure --prefix="$prefix" $conf
    make -j"$jobs"
    make install
) >"$log" 2>&1
status=$?
rm -rf "$work"
if [ $status -ne 0 ] || [ ! -x "$prefix/bin/tclsh8.4" ]; then
    tail -n 30 "$log" >&2
    echo "tcl84-host: building $name FAILED (log: $log)" >&2
    rm -rf "$prefix"
    exit 1
fi
echo "$prefix"
