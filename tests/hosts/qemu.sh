#!/bin/sh
# Runs a program of another CPU under qemu-user with ROOT as the root file
# system of its loader and libraries (qemu's -L), without a machine-wide
# binfmt registration -- also when the program runs itself again:
#
#   sh tests/hosts/qemu.sh [--tmpfs] QEMU ROOT PROGRAM ARGS...
#
# The EMULATOR of each qemu host (tests/hosts/hosts.cmake).  GoogleTest's
# death tests in their "threadsafe" style execute argv[0] anew, which this
# machine's kernel refuses for a foreign binary ("Exec format error").  So
# the program is given as its argv[0] a launcher: a shell script, which
# the kernel runs, that runs the program under qemu again with the same
# argv[0].  Launchers are kept, one per emulator, root and program, in
# $DICT_QEMU_LAUNCHERS (default: PREFIX.launchers beside the host's prefix
# when DICT_HOST_PREFIX names it, as run.sh and the host's shell do; else
# dict-qemu-UID in the temporary directory).
#
# --tmpfs puts the program's TMPDIR on tmpfs (/dev/shm), for a 32-bit guest
# (armhf): on a 64-bit kernel it sees ext4's 64-bit directory offsets, and
# its C library's tree walk (fts, under Tcl's file delete -force of a
# directory) then lists nothing, even when built with 64-bit offsets.
set -u
tmpfs=0
[ "${1:-}" = --tmpfs ] && { tmpfs=1; shift; }
[ $# -ge 3 ] || { echo "usage: qemu.sh [--tmpfs] QEMU ROOT PROGRAM ARGS..." >&2; exit 2; }
qemu=$1 root=$2 program=$3
shift 3
command -v "$qemu" >/dev/null 2>&1 || { echo "qemu.sh: no $qemu (Debian: qemu-user)" >&2; exit 127; }
case $program in /*) ;; *) program=$(pwd)/$program ;; esac

dir=${DICT_QEMU_LAUNCHERS:-${DICT_HOST_PREFIX:+$DICT_HOST_PREFIX.launchers}}
dir=${dir:-${TMPDIR:-/tmp}/dict-qemu-$(id -u)}
launcher=$dir/$(basename "$program").$(printf '%s\n' "$qemu" "$root" "$program" | cksum | cut -d' ' -f1)
if [ ! -x "$launcher" ]; then
    mkdir -p "$dir" || exit 1
    printf '#!/bin/sh\nexec %s -L "%s" -0 "$0" "%s" "$@"\n' "$qemu" "$root" "$program" >"$launcher.$$" &&
        chmod +x "$launcher.$$" && mv -f "$launcher.$$" "$launcher" || exit 1
fi
if [ $tmpfs = 1 ]; then
    [ -d /dev/shm ] && [ -w /dev/shm ] || { echo "qemu.sh: no tmpfs at /dev/shm" >&2; exit 1; }
    TMPDIR=/dev/shm
    export TMPDIR
fi
exec "$launcher" "$@"
