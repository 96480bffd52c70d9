#!/bin/sh
# Runs a program in a Debian root (a directory made by debootstrap,
# tests/hosts/debian-release.sh), as that system runs it: the EMULATOR of
# the hosts of other Debian releases (tests/hosts/hosts.cmake).
#
#   sh tests/hosts/chroot.sh [--programs-here] ROOT PROGRAM ARGS...
#
# A program of the root (PROGRAM, or what it links to, is below ROOT: the
# root's tclsh; or a command name, found on the root's PATH) runs there by
# its path in the root.  Any other program (one that this machine built)
# runs in the root too, by its own path, unless
# --programs-here is given: then it runs on this machine, with the root's
# Tcl scripts (TCL_LIBRARY) and, through its run path, the root's Tcl
# library (debian-release.sh's prefix has it alone) -- for a root whose C
# library is older than the one the program was built with (Debian 11's
# glibc 2.31, for programs built with Debian 12's toolchain).
#
# The root sees this machine's /proc, /dev, temporary directories (/tmp
# and $TMPDIR) and the project's directory at their own paths, so that
# a program finds its files and the test's scratch files there; the
# working directory stays, where the root has it.  The mounts are made in
# a mount namespace of the program's own (unshare): they are gone when it
# ends, however it ends, and none is seen outside it -- several programs
# may run in one root at once.  Needs root.
set -u
here=0
[ "${1:-}" = --programs-here ] && { here=1; shift; }
[ $# -ge 2 ] || { echo "usage: chroot.sh [--programs-here] ROOT PROGRAM ARGS..." >&2; exit 2; }
root=$(cd "$1" && pwd -P) || exit 1
program=$2
shift 2
top=$(cd "$(dirname "$0")/../.." && pwd -P)
# A name alone is a command of the root, found on its PATH.
case $program in /*) ;; */*) program=$(pwd)/$program ;; esac
real=$program
case $program in /*) real=$(readlink -f "$program") || real=$program ;; esac
case $real in
    "$root"/*) program=${real#"$root"} ;;
    *) if [ $here = 1 ]; then
           # Its Tcl library is the root's, through its run path
           # (debian-release.sh's prefix); and so are the Tcl scripts.
           libtcl=$(ls "$root/usr/lib/$(gcc -print-multiarch)"/libtcl8.*.so 2>/dev/null | head -n 1)
           [ -n "$libtcl" ] || { echo "chroot.sh: no libtcl in $root" >&2; exit 1; }
           TCL_LIBRARY=$root/usr/share/tcltk/tcl$(basename "$libtcl" .so | sed 's/^libtcl//')
           export TCL_LIBRARY
           exec "$program" "$@"
       fi ;;
esac
[ "$(id -u)" = 0 ] || { echo "chroot.sh: running a program in $root needs root" >&2; exit 1; }

# In the namespace: the mounts, then the program in the root, in the same
# working directory when the root has it.
tmpdir=$(cd "${TMPDIR:-/tmp}" && pwd -P)
exec unshare --mount --propagation private -- sh -c '
    root=$1 top=$2 tmpdir=$3 cwd=$4
    shift 4
    mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" || exit 1
    for d in "$top" /tmp "$tmpdir"; do
        [ -d "$root$d" ] && [ "$(stat -c %d:%i "$d")" = "$(stat -c %d:%i "$root$d")" ] && continue
        mkdir -p "$root$d" && mount --bind "$d" "$root$d" || exit 1
    done
    exec chroot "$root" /bin/sh -c '\''cd "$1" 2>/dev/null || cd /; shift; exec "$@"'\'' sh "$cwd" "$@"
' chroot.sh "$root" "$top" "$tmpdir" "$(pwd -P)" "$program" "$@"
