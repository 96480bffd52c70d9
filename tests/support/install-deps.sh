#!/bin/sh
# Installs the Debian packages listed in tests/deps/*.txt that are missing:
# one list per purpose (building, the test suite, each group of stages,
# the benchmarks), every list at once.  Does nothing (and says so) when not
# root or without apt-get.
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
pkgs=$(cat "$here"/tests/deps/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=""
for p in $pkgs; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null 2>&1; then
    echo "install-deps: missing packages (not root, not installing):$missing" >&2
    exit 0
fi
echo "install-deps: installing$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null && apt-get install -y -qq $missing >/dev/null
