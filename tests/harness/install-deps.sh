#!/bin/sh
# Installs the Debian packages that the suite needs and the machine lacks.
#
#   sh tests/harness/install-deps.sh               every list in tests/deps/
#   sh tests/harness/install-deps.sh LIST...       those lists (tests/deps/LIST.txt;
#                                                  examples/run.sh: build)
#   sh tests/harness/install-deps.sh --packages P...   just these (a host's)
#
# A package of another architecture (name:arch) has that architecture added
# first.  Installing needs root and apt-get.  With the lists, a machine that
# cannot install says what is missing and goes on (exit 0: the tests that
# need it fail or skip, each saying why); with --packages the exit status
# is 1 and the reason is printed, so that the caller can tell.
. "$(dirname "$0")/lib.sh"
if [ "${1:-}" = --packages ]; then
    shift
    pkgs=$*
    strict=1
else
    known=$(cd "$top/tests/deps" && ls ./*.txt | sed 's|^\./||; s|\.txt$||')
    [ $# -gt 0 ] || set -- $known
    for name in "$@"; do
        [ -f "$top/tests/deps/$name.txt" ] ||
            die "install-deps: no list \"$name\" in tests/deps/ (there: $(echo $known))"
    done
    pkgs=$(for name in "$@"; do cat "$top/tests/deps/$name.txt"; done |
        sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
    strict=0
fi

missing=""
for p in $pkgs; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null 2>&1; then
    echo "missing Debian packages:$missing (not installed: that needs root and apt-get; as root: apt-get install$missing)"
    [ $strict = 1 ] && exit 1
    exit 0
fi
say "installing$missing" >&2
export DEBIAN_FRONTEND=noninteractive
archs=$(echo "$missing" | tr ' ' '\n' | sed -n 's/.*:\([a-z0-9]*\)$/\1/p' | sort -u)
for a in $archs; do
    dpkg --print-foreign-architectures | grep -qx "$a" || dpkg --add-architecture "$a" || {
        echo "dpkg --add-architecture $a failed"; exit 1; }
done
# Another apt-get on the machine (another test run's hosts) is waited for.
wait_lock="-o DPkg::Lock::Timeout=600"
if ! { apt-get $wait_lock update -qq >"$tmp/apt.log" 2>&1 &&
       apt-get $wait_lock install -y -qq $missing >>"$tmp/apt.log" 2>&1; }; then
    echo "installing$missing failed (apt-get): $(grep -E '^(E|W):' "$tmp/apt.log" | tail -n 3 | tr '\n' ' ')"
    exit 1
fi
