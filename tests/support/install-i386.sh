#!/bin/sh
# Installs the given Debian packages of the i386 architecture (and the
# multilib compiler) when they are missing, adding the architecture first.
#
#   sh tests/support/install-i386.sh PKG...
#
# Exits 0 when every package is installed afterwards; otherwise 1, with the
# reason on stdout (not root, no apt-get, or the install failed).
set -u
missing=""
for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null 2>&1; then
    echo "missing$missing (not root or no apt-get, so not installed)"
    exit 1
fi
echo "installing$missing" >&2
export DEBIAN_FRONTEND=noninteractive
{ dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386; } &&
apt-get update -qq >/dev/null 2>&1 &&
apt-get install -y -qq $missing >/dev/null 2>&1 || {
    echo "installing$missing failed (apt-get)"
    exit 1
}
