#!/bin/sh
# Provider of the Tcl of a Debian release, in a clean root of that release
# made by debootstrap from Debian's archive, its packages installed there by
# its own apt-get, as a user of that release has them:
#
#   sh tests/hosts/debian-release.sh PREFIX RELEASE SHELL PACKAGE...
#
# The root is DIR/debian-RELEASE, DIR being the hosts' directory (PREFIX's
# own), shared by every host of the release and kept for later runs; it is
# made once (debootstrap --variant=minbase, no recommended packages, no
# documentation of Tcl 9 -- which this project never reads), and each
# PACKAGE it lacks is installed into it (NAME:ARCH has ARCH added to the
# root's dpkg first).  Its apt takes the release's own suite alone: the
# libraries of several architectures (Multi-Arch: same) must have one
# version, which that suite has, and its security suite not always (its
# builds for some CPUs come later).  One provider at a time works on a
# root (a lock beside it), so the hosts of one release, and two test runs
# at once, may start together.
# The shell SHELL (tclsh8.6, tclsh9.0) runs in the root: chroot.sh is the
# EMULATOR of these hosts.  PREFIX is a view of the root's Tcl (below) so
# that a tree is built here against it; a Tcl whose development files are
# not installed (Tcl 9, which no tree is built for) gets a tclConfig.sh
# that says so and names its version alone.
#
# Exit 77 (the host cannot be had here, the reason on stderr): not root
# (debootstrap, chroot and the mounts need root), no debootstrap, unshare
# or chroot, or Debian's archive cannot be reached (no network).
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/hosts/debian.sh"
usage="usage: debian-release.sh PREFIX RELEASE SHELL PACKAGE..."
prefix=${1:?$usage} release=${2:?$usage} shell=${3:?$usage}
shift 3
root=$(dirname "$prefix")/debian-$release

[ "$(id -u)" = 0 ] || unavailable "a root of Debian $release needs root (debootstrap, chroot, mount), and this user is not root"
needs_tool debootstrap "no debootstrap to make a root of Debian $release (Debian: debootstrap)"
needs_tool unshare "no unshare (Debian: util-linux)"
needs_tool chroot "no chroot (Debian: coreutils)"
needs_tool flock "no flock (Debian: util-linux)"
mkdir -p "$(dirname "$root")" || exit 1

# in_root CMD...: CMD run in the root with the network (apt-get).
in_root() {
    cp /etc/resolv.conf "$root/etc/resolv.conf" &&
        DEBIAN_FRONTEND=noninteractive sh "$top/tests/hosts/chroot.sh" "$root" "$@"
}

# failed_or_offline LOG WHAT: the reason the host is not here when LOG
# says the archive could not be reached, else a failure of WHAT.
failed_or_offline() {
    offline "$1" &&
        unavailable "Debian's archive $debian_mirror cannot be reached (no network?): $(grep -E '^(E|W):' "$1" | head -n 1)"
    tail -n 20 "$1" >&2
    echo "debian-release: $2 FAILED (log: $1)" >&2
    exit 1
}

# make_root: debootstrap into a new directory, which becomes the root once
# it is whole.
make_root() {
    log=$root.log
    rm -rf "$root.new"
    debootstrap --variant=minbase "$release" "$root.new" "$debian_mirror" >"$log" 2>&1 ||
        { rm -rf "$root.new"; failed_or_offline "$log" "debootstrap $release"; }
    echo "deb $debian_mirror $release main" >"$root.new/etc/apt/sources.list" &&
    echo 'APT::Install-Recommends "false";' >"$root.new/etc/apt/apt.conf.d/90dict-no-recommends" &&
    printf '%s\n' 'path-exclude=/usr/share/doc/*tcl9*' 'path-exclude=/usr/share/man/*/*9.0*' \
        >"$root.new/etc/dpkg/dpkg.cfg.d/90dict-no-tcl9-docs" &&
    mv "$root.new" "$root"
}

# missing: the PACKAGEs that the root's dpkg has not installed.
missing() {
    for p in "$@"; do
        dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' "$p" 2>/dev/null |
            grep -q "install ok installed" || echo "$p"
    done
}

(
    flock 9 || exit 1
    [ -f "$root/etc/debian_version" ] || make_root
    need=$(missing "$@" | tr '\n' ' ')
    if [ -n "$need" ]; then
        log=$root.apt.log
        for a in $(echo "$need" | tr ' ' '\n' | sed -n 's/.*:\([a-z0-9]*\)$/\1/p' | sort -u); do
            in_root dpkg --add-architecture "$a" || exit 1
        done
        # shellcheck disable=SC2086
        { in_root apt-get update -q && in_root apt-get install -y -q $need && in_root apt-get clean; } \
            >"$log" 2>&1 || failed_or_offline "$log" "apt-get install $need in the root of $release"
        left=$(missing $need | tr '\n' ' ')
        [ -z "$left" ] || { echo "debian-release: not installed in the root: $left" >&2; exit 1; }
    fi
) 9>"$root.lock" || exit $?

# The prefix: a view of the root's Tcl for building and running here.
#   bin/tclsh        a link to the root's SHELL (the host's shell, which
#                    its emulator, chroot.sh, runs in the root)
#   bin/tclshV       a script that runs it in the root: the shell of a tree
#                    built for the host (its `shell` target)
#   lib/libtclV.so   a link to the root's Tcl library, alone in its
#                    directory: the run path of a test program built here
#                    names no other library of the root (whose C library
#                    may be older than this machine's)
#   lib/tclConfig.sh the root's, its paths below the root but the shell's
#                    and the library's, which are these.
# Each is replaced only when it changes, and then whole (a second test run
# may be using it).
[ -x "$root/usr/bin/$shell" ] || { echo "debian-release: no $shell in the root of $release" >&2; exit 1; }
version=${shell#tclsh}
mkdir -p "$prefix/bin" "$prefix/lib" || exit 1

# put FILE: FILE.new becomes FILE, unless FILE is that already.
put() {
    if cmp -s "$1.new" "$1"; then rm -f "$1.new"; else mv -f "$1.new" "$1"; fi
}
# link TARGET LINK: LINK points at TARGET.
link() {
    [ "$(readlink "$2")" = "$1" ] || { ln -sfn "$1" "$2.new" && mv -fT "$2.new" "$2"; }
}

link "$root/usr/bin/$shell" "$prefix/bin/tclsh" || exit 1
printf '#!/bin/sh\nexec sh "%s" "%s" "%s" "$@"\n' "$top/tests/hosts/chroot.sh" "$root" "$root/usr/bin/$shell" \
    >"$prefix/bin/$shell.new" && chmod +x "$prefix/bin/$shell.new" && put "$prefix/bin/$shell" || exit 1
# The root's own architecture is this machine's.
triplet=$(gcc -print-multiarch) || exit 1
config=$root/usr/lib/$triplet/tcl$version/tclConfig.sh
if [ -f "$config" ]; then
    libtcl=$root/usr/lib/$triplet/libtcl$version.so &&
    link "$libtcl" "$prefix/lib/$(basename "$libtcl")" &&
    root_config "$config" "$root" | sed "s#^TCL_EXEC_PREFIX=.*#TCL_EXEC_PREFIX='$prefix'#" >"$prefix/lib/tclConfig.sh.new"
else
    printf '%s\n' "# Tcl $version of Debian $release, whose development files are not installed:" \
        "# no tree is built against it." "TCL_VERSION='$version'" >"$prefix/lib/tclConfig.sh.new"
fi && put "$prefix/lib/tclConfig.sh"
