#!/bin/sh
# Provider of Debian's own Tcl 8.6 for another CPU, unpacked -- not
# installed -- from Debian's packages into PREFIX/root, once (a root that
# already has its shell is reused):
#
#   sh tests/hosts/debian-root.sh PREFIX ARCH
#
# ARCH is Debian's name of the architecture (arm64, armhf, s390x).  Its
# packages are had with apt-get download and unpacked with dpkg-deb -x:
# installing tcl8.6:ARCH would remove this machine's own tclsh8.6 (the
# package is Multi-Arch: foreign).  The root holds the shell, its library
# and development files, the C and C++ runtimes and GoogleTest (for the C
# tests); the programs run under qemu-user with the root as their file
# system (-L ROOT).  PREFIX/bin/tclsh and PREFIX/lib/tclConfig.sh are
# links into the root, and that tclConfig.sh is rewritten to name the
# root's paths instead of /usr.  Of the development package only the
# public headers (tcl.h, tclDecls.h, tclPlatDecls.h) and the libraries are
# taken.
#
# Exit 77 (the host cannot be had here, the reason on stderr): no emulator
# or cross compiler for the CPU, or the architecture is not one of dpkg's
# and this is not root, who would add it.
. "$(dirname "$0")/../harness/lib.sh"
prefix=${1:?usage: debian-root.sh PREFIX ARCH}
arch=${2:?usage: debian-root.sh PREFIX ARCH}
case $arch in
    arm64) triplet=aarch64-linux-gnu qemu=qemu-aarch64 ;;
    armhf) triplet=arm-linux-gnueabihf qemu=qemu-arm ;;
    s390x) triplet=s390x-linux-gnu qemu=qemu-s390x ;;
    *) echo "debian-root: unknown architecture '$arch'" >&2; exit 1 ;;
esac
packages="tcl8.6 libtcl8.6 tcl8.6-dev libc6 zlib1g libgcc-s1 libstdc++6 libgtest-dev"
root=$prefix/root
config=$root/usr/lib/$triplet/tcl8.6/tclConfig.sh

needs_tool "$qemu" "no emulator $qemu for $arch (Debian: qemu-user)"
needs_tool "$triplet-g++" "no cross compiler $triplet-g++ for $arch (Debian: g++-$triplet)"
if [ -x "$root/usr/bin/tclsh8.6" ] && [ -f "$config" ] && [ -L "$prefix/lib/tclConfig.sh" ]; then
    exit 0
fi

if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    [ "$(id -u)" = 0 ] ||
        unavailable "dpkg has no architecture $arch, and only root may add it (dpkg --add-architecture $arch; apt-get update)"
    { dpkg --add-architecture "$arch" && apt-get update -qq; } >&2 ||
        { echo "debian-root: adding the architecture $arch failed" >&2; exit 1; }
fi

rm -rf "$prefix" && mkdir -p "$prefix/debs" "$prefix/bin" "$prefix/lib" || exit 1
list=""
for p in $packages; do list="$list $p:$arch"; done
# shellcheck disable=SC2086
(cd "$prefix/debs" && apt-get download -q $list) >"$prefix/download.log" 2>&1 || {
    tail -n 20 "$prefix/download.log" >&2
    echo "debian-root: apt-get download$list FAILED" >&2
    exit 1
}
mkdir -p "$root.new" || exit 1
headers=""
for h in tcl.h tclDecls.h tclPlatDecls.h; do headers="$headers ./usr/include/tcl8.6/$h"; done
for deb in "$prefix"/debs/*.deb; do
    case $(basename "$deb") in
        tcl8.6-dev_*)
            # shellcheck disable=SC2086
            dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$root.new" $headers ./usr/lib ;;
        *)
            dpkg-deb -x "$deb" "$root.new" ;;
    esac || { echo "debian-root: unpacking $deb FAILED" >&2; exit 1; }
done
rm -rf "$root.new/usr/share/doc" "$root.new/usr/share/man"

# tclConfig.sh: every /usr path (alone, or after -I or -L) below the root.
sed "s#\\(['[:space:]]\\(-[IL]\\)\\{0,1\\}\\)/usr\\(['/[:space:]]\\)#\\1$root/usr\\3#g" \
    "$root.new/usr/lib/$triplet/tcl8.6/tclConfig.sh" >"$root.new/tclConfig.sh" &&
    mv "$root.new/tclConfig.sh" "$root.new/usr/lib/$triplet/tcl8.6/tclConfig.sh" || exit 1
mv "$root.new" "$root" &&
ln -s "$root/usr/bin/tclsh8.6" "$prefix/bin/tclsh" &&
ln -s "$config" "$prefix/lib/tclConfig.sh"
