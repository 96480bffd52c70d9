#!/bin/sh
# Provider of this machine's own Tcl: the tclsh on PATH and the tclConfig.sh
# it names, linked into PREFIX as bin/tclsh and lib/tclConfig.sh.
#
#   sh tests/hosts/system.sh PREFIX
#
# Exits 2 (it cannot be had) when there is no tclsh or no tclConfig.sh.
. "$(dirname "$0")/../harness/lib.sh"
prefix=${1:?usage: system.sh PREFIX}
tclsh=$(command -v tclsh8.6 || command -v tclsh) || unavailable "no tclsh on PATH"
libdir=$(echo 'puts [::tcl::pkgconfig get libdir,runtime]' | "$tclsh") || exit 1
config=""
for c in "$libdir/tcl8.6/tclConfig.sh" "$libdir/tclConfig.sh"; do
    [ -f "$c" ] && { config=$c; break; }
done
[ -n "$config" ] || unavailable "no tclConfig.sh below $libdir (tcl8.6-dev)"
mkdir -p "$prefix/bin" "$prefix/lib" &&
ln -sf "$tclsh" "$prefix/bin/tclsh" &&
ln -sf "$config" "$prefix/lib/tclConfig.sh"
