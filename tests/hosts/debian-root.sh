#!/bin/sh
# Provider of Debian's own Tcl 8.6 for another CPU, unpacked -- not
# installed -- from Debian's packages into PREFIX/root, once (a root that
# already has its shell is reused):
#
#   sh tests/hosts/debian-root.sh PREFIX ARCH [RELEASE]
#
# ARCH is Debian's name of the architecture (arm64, armhf, s390x, ppc64el,
# mips64el, riscv64), RELEASE the Debian release whose packages are taken
# (default: this machine's own; riscv64 is a release architecture from
# trixie, Debian 13, on).  The packages are had with apt-get download, by
# an apt of their own (debian.sh's apt_private: this machine's apt sources
# and dpkg architectures stay as they are, and no root is needed), and
# unpacked with dpkg-deb -x: installing tcl8.6:ARCH would remove this
# machine's own tclsh8.6 (the package is Multi-Arch: foreign).  The root
# holds the shell, its library and development files, the C and C++
# runtimes and GoogleTest (for the C tests; see below); the programs run under
# qemu-user with the root as their file system (-L ROOT).  PREFIX/bin/tclsh
# and PREFIX/lib/tclConfig.sh are links into the root, and that
# tclConfig.sh is rewritten to name the root's paths instead of /usr.  Of
# the development package only the public headers (tcl.h, tclDecls.h,
# tclPlatDecls.h) and the libraries are taken.
#
# Exit 77 (the host cannot be had here, the reason on stderr): no emulator
# or cross compiler for the CPU, or Debian's archive cannot be reached (no
# network).
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/hosts/debian.sh"
prefix=${1:?usage: debian-root.sh PREFIX ARCH [RELEASE]}
arch=${2:?usage: debian-root.sh PREFIX ARCH [RELEASE]}
machine_release=$(. /etc/os-release && echo "$VERSION_CODENAME")
release=${3:-$machine_release}
case $arch in
    arm64)    triplet=aarch64-linux-gnu qemu=qemu-aarch64 ;;
    armhf)    triplet=arm-linux-gnueabihf qemu=qemu-arm ;;
    s390x)    triplet=s390x-linux-gnu qemu=qemu-s390x ;;
    ppc64el)  triplet=powerpc64le-linux-gnu qemu=qemu-ppc64le ;;
    mips64el) triplet=mips64el-linux-gnuabi64 qemu=qemu-mips64el ;;
    riscv64)  triplet=riscv64-linux-gnu qemu=qemu-riscv64 ;;
    *) echo "debian-root: unknown architecture '$arch'" >&2; exit 1 ;;
esac
packages="tcl8.6 libtcl8.6 tcl8.6-dev libc6 zlib1g libgcc-s1 libstdc++6"
# GoogleTest of this machine's release alone: that of a later one is built
# by a later compiler than this machine's cross compilers, whose linker it
# can crash (riscv64 of trixie); without it the C tests build GoogleTest
# from Debian's source (googletest, the host's package).
[ "$release" = "$machine_release" ] && packages="$packages libgtest-dev"
root=$prefix/root
config=$root/usr/lib/$triplet/tcl8.6/tclConfig.sh

needs_tool "$qemu" "no emulator $qemu for $arch (Debian: qemu-user)"
needs_tool "$triplet-g++" "no cross compiler $triplet-g++ for $arch (Debian: g++-$triplet)"
if [ -x "$root/usr/bin/tclsh8.6" ] && [ -f "$config" ] && [ -L "$prefix/lib/tclConfig.sh" ]; then
    exit 0
fi

rm -rf "$prefix" && mkdir -p "$prefix/debs" "$prefix/bin" "$prefix/lib" || exit 1
apt_private "$prefix/apt" "$release" "$arch" || exit 1
list=""
for p in $packages; do list="$list $p:$arch"; done
# shellcheck disable=SC2086
if ! { $apt update && (cd "$prefix/debs" && $apt download $list); } >"$prefix/download.log" 2>&1; then
    offline "$prefix/download.log" &&
        unavailable "Debian's archive $debian_mirror cannot be reached (no network?): $(grep -E '^(E|W):' "$prefix/download.log" | head -n 1)"
    tail -n 20 "$prefix/download.log" >&2
    echo "debian-root: apt-get download$list from $release FAILED" >&2
    exit 1
fi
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
rm -rf "$root.new/usr/share/doc" "$root.new/usr/share/man" "$prefix/apt"
# What installing would have made of the files: the merged /usr of a
# release whose packages ship /usr/lib alone (trixie: /lib is a link to
# usr/lib), and links that name an absolute path (ppc64el's and
# mips64el's loader, /lib64/ld*.so.*) pointing into the root, where qemu
# looks, not at this machine's files.
for d in lib lib64; do
    [ -e "$root.new/$d" ] || [ ! -d "$root.new/usr/$d" ] || ln -s "usr/$d" "$root.new/$d" || exit 1
done
find "$root.new" -type l | while read -r link; do
    target=$(readlink "$link")
    case $target in
        /*) ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$root.new$target")" "$link" || exit 1 ;;
    esac
done || exit 1

# tclConfig.sh: the root's paths (debian.sh's root_config).
root_config "$root.new/usr/lib/$triplet/tcl8.6/tclConfig.sh" "$root" >"$root.new/tclConfig.sh" &&
    mv "$root.new/tclConfig.sh" "$root.new/usr/lib/$triplet/tcl8.6/tclConfig.sh" || exit 1
mv "$root.new" "$root" &&
ln -s "$root/usr/bin/tclsh8.6" "$prefix/bin/tclsh" &&
ln -s "$config" "$prefix/lib/tclConfig.sh"
