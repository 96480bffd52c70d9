# shellcheck shell=sh
# Throwaway copies of a host's prefix or of a Debian root (the root of a
# host that tests/hosts/debian-release.sh provides), for the tests that
# install into a system: they install into a copy, never into this
# machine, the host or the root itself.  Sourced after
# tests/harness/lib.sh.
#
#   root_session ARGS...    first of all: runs the calling script (with
#                           ARGS) again in a mount namespace of its own
#                           (as another user than root, in a user namespace
#                           too), where its copies are mounted; they are
#                           gone when it ends, however it ends, and no other
#                           process sees them (else the test is skipped,
#                           saying why)
#   root_of HOSTENV         the root of the host of that file, when it runs
#                           in one (chroot.sh is its emulator); else nothing
#   root_copy ROOT DIR      DIR becomes a copy of ROOT that may be changed
#                           at will: an overlay on ROOT, which stays as it
#                           is, with the changes in the test's scratch
#                           directory.  DIR may be ROOT itself: in the
#                           session the host's prefix is then a copy, at
#                           its own path
#   root_release DIR        DIR is let go (its changes are gone)
#   in_root DIR CMD...      CMD run in the root DIR (chroot.sh)
#   shell_in_root HOSTENV DIR   sets root_shell to a program (a script in
#                           the scratch directory) that runs the shell of
#                           the host of that file as a system of the root
#                           DIR has it -- its own binary, but the Tcl
#                           library, scripts and packages of DIR -- or says
#                           why it cannot run there (root_why) and returns
#                           1: the host's Tcl library (libtclV of its
#                           architecture) is not installed in DIR, or the
#                           host runs in a root of another release.  A
#                           shell of another CPU runs in DIR under DIR's
#                           static qemu (qemu-user-static).

root_session() {
    [ -n "${DICT_ROOT_SESSION:-}" ] && return 0
    command -v unshare >/dev/null 2>&1 || skip "no unshare (Debian: util-linux), which a throwaway copy needs"
    rm -rf "$tmp"
    if [ "$(id -u)" = 0 ]; then
        DICT_ROOT_SESSION=1 exec unshare --mount --propagation private -- sh "$0" "$@"
    fi
    # Another user: a user namespace of its own, where it may mount.
    unshare --user --map-root-user --mount true 2>/dev/null ||
        skip "a throwaway copy needs root or a user namespace (unshare --user), and neither is had here"
    DICT_ROOT_SESSION=1 exec unshare --user --map-root-user --mount --propagation private -- sh "$0" "$@"
}
# In the session: the copies are let go before the scratch directory that
# holds their changes is removed.
root_copies=""
[ -n "${DICT_ROOT_SESSION:-}" ] &&
    trap 'for c in $root_copies; do umount -l "$c"; done; rm -rf "$tmp"' EXIT INT TERM

root_of() {
    (
        . "$1" || exit 1
        set -- $DICT_HOST_EMULATOR
        case ${1:-} in */chroot.sh) ;; *) exit 0 ;; esac
        shift $(($# - 1))
        echo "$1"
    )
}

root_copy() {
    [ -n "${DICT_ROOT_SESSION:-}" ] || die "root_copy outside root_session"
    layer=$tmp/layer.$(echo "$2" | cksum | cut -d' ' -f1)
    mkdir -p "$layer/changes" "$layer/work" "$2" &&
        mount -t overlay overlay -o "lowerdir=$1,upperdir=$layer/changes,workdir=$layer/work" "$2" &&
        root_copies="$2 $root_copies"
}

root_release() {
    umount "$1" && root_copies=$(echo " $root_copies " | sed "s| $1 | |")
}

in_root() {
    root_dir=$1; shift
    DEBIAN_FRONTEND=noninteractive sh "$top/tests/hosts/chroot.sh" "$root_dir" "$@"
}

shell_in_root() {
    root_shell="" root_why="" into=$2
    # Every 8.6 host's shell is PREFIX/bin/tclsh, a link to its binary.
    eval "$(. "$1" && echo "shell_host=$DICT_HOST shell_arch=$DICT_HOST_ARCH shell_tcl=$DICT_HOST_TCL" &&
            echo "shell_binary='$(readlink -f "$DICT_HOST_PREFIX/bin/tclsh")' shell_emulator='$DICT_HOST_EMULATOR'")"
    own=$(root_of "$1")
    if [ -n "$own" ]; then
        # A host of a root runs in a copy of its own root alone.
        shell_binary=${shell_binary#"$own"}
        if ! cmp -s "$own/etc/debian_version" "$into/etc/debian_version"; then
            root_why="$shell_host runs in a root of Debian $(cat "$own/etc/debian_version"), not $(cat "$into/etc/debian_version")"
            return 1
        fi
    elif ! dpkg-query --admindir="$into/var/lib/dpkg" -W -f='${Status}' "libtcl$shell_tcl:$shell_arch" 2>/dev/null |
            grep -q "install ok installed"; then
        root_why="libtcl$shell_tcl:$shell_arch is not installed in the root"
        return 1
    fi
    set -- $shell_emulator
    case ${1:-} in
        */qemu.sh)
            # qemu.sh [--tmpfs] QEMU ROOT: the root's own static QEMU, in
            # the root, which then has all of the shell's paths (qemu -L
            # would leave some to this machine: a link naming an absolute
            # path, such as ppc64el's loader, or every stat on mips64el).
            shift
            [ "$1" = --tmpfs ] && { words="env TMPDIR=/dev/shm"; shift; } || words=""
            [ -x "$into/usr/bin/$1-static" ] || {
                root_why="the root has no /usr/bin/$1-static (qemu-user-static)"; return 1; }
            words="$words sh $top/tests/hosts/chroot.sh $into /usr/bin/$1-static $shell_binary" ;;
        *)
            words="sh $top/tests/hosts/chroot.sh $into $shell_binary" ;;
    esac
    root_shell=$tmp/shell.$shell_host.$(basename "$into")
    printf '#!/bin/sh\nexec %s "$@"\n' "$words" >"$root_shell" && chmod +x "$root_shell"
}
