#!/bin/sh
# Provider of Debian's 32-bit Tcl 8.6 (tcl8.6-dev:i386, libtcl8.6:i386,
# installed by provide.sh): its tclConfig.sh linked into PREFIX/lib, and a
# shell of our own in PREFIX/bin/tclsh, since the i386 tclsh cannot be
# installed beside the amd64 one.  The shell (hostshell.c) is built with
# gcc -m32 against the i386 libtcl.
#
#   sh tests/hosts/debian-i386.sh PREFIX
. "$(dirname "$0")/../harness/lib.sh"
prefix=${1:?usage: debian-i386.sh PREFIX}
here=$top/tests/hosts
config=/usr/lib/i386-linux-gnu/tcl8.6/tclConfig.sh
libtcl=/usr/lib/i386-linux-gnu/libtcl8.6.so
[ -f "$config" ] && [ -f "$libtcl" ] || unavailable "no i386 Tcl 8.6 ($config, $libtcl)"
mkdir -p "$prefix/bin" "$prefix/lib" || exit 1
ln -sf "$config" "$prefix/lib/tclConfig.sh" || exit 1
[ "$prefix/bin/tclsh" -nt "$here/hostshell.c" ] && exit 0
gcc -m32 -O2 -Wall -o "$prefix/bin/tclsh" "$here/hostshell.c" \
    -I/usr/include/tcl8.6 "$libtcl"
