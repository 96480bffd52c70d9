#!/bin/sh
# The whole test suite, from a fresh checkout: installs what the machine
# lacks (as root), configures and builds the release tree (build/release,
# the release preset), and runs every test of the matrix there with CTest
# (tests/harness/matrix.cmake: every suite on every host and variant; the
# fixtures provide the hosts and build the other trees).  Its last lines
# say which hosts were skipped and why.  Exits non-zero when a test fails.
#
#   sh tests/run-all.sh                   everything
#   sh tests/run-all.sh --quick           the project's own suite on this
#                                         machine's Tcl (ctest --preset quick)
#   sh tests/run-all.sh CTEST-ARGS...     a selection, e.g. -L tcl8.4 or
#                                         -R '^asan/'
#
# DICT_REQUIRE_HOSTS="NAME ..." or "all" makes a host that cannot be had
# here a failure instead of a skip (CI requires all of them).
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top" || exit 1
jobs=$(nproc 2>/dev/null || echo 2)
build=build/release

sh tests/harness/install-deps.sh || exit 1

mkdir -p "$build"
if ! { cmake --preset release -DDICT_BUILD_TESTS=ON -DDICT_MATRIX=ON >"$build/configure.log" 2>&1 &&
       cmake --build --preset release -j"$jobs" >"$build/build.log" 2>&1; }; then
    cat "$build/configure.log"; tail -n 60 "$build/build.log" 2>/dev/null
    echo "run-all: the release tree did not build"
    exit 1
fi

if [ "${1:-}" = --quick ]; then
    shift
    set -- --preset quick "$@"
else
    set -- --preset all "$@"
fi
rm -f "$build"/harness/hosts/*.state
rm -rf "$build"/harness/skips
ctest "$@" -j"$jobs"
status=$?

# The hosts, as their fixtures left them.
. tests/harness/state.sh
echo
echo "hosts:"
for env in "$build"/harness/hosts/*.env; do
    name=$(basename "$env" .env)
    [ "$name" = local ] && continue
    state=$(host_state "$env")
    [ -n "$state" ] || state="not used by this run"
    printf '  %-22s %s\n' "$name" "$state"
done
# tcltest's own counts, per host and tree: every skip is for a
# constraint of the host (tests/script/setup.tcl fails any other).
if [ -d "$build/harness/skips" ]; then
    echo
    echo "tcltest runs (the script suite, the soak, the kit's client), per host and tree:"
    echo "  (tests, passed, skipped for a constraint of the host, failed)"
    for dir in "$build"/harness/skips/*/*; do
        [ -d "$dir" ] || continue
        host=$(basename "$(dirname "$dir")")
        # How the host stores its numbers, where that is not amd64's way.
        kind=$( . "$build/harness/hosts/$host.env" 2>/dev/null
                [ "$(cat "$dir/byteOrder" 2>/dev/null)" = bigEndian ] && printf ' big-endian'
                [ "${DICT_HOST_SYSTEM:-}/${DICT_HOST_WORDSIZE:-}/${DICT_HOST_ARCH:-}" = Windows/4/x64 ] && printf ' LLP64' )
        cat "$dir"/*.skips 2>/dev/null | awk -v where="$host${kind:+ ($(echo $kind | tr ' ' ,))} in $(basename "$dir")" '
            { t += $1; p += $2; s += $3; f += $4
              for (i = 5; i <= NF; i++) { split($i, kv, "="); n[kv[1]] += kv[2] } }
            END { why = ""; for (c in n) why = why (why == "" ? "" : ", ") c " " n[c]
                  printf "  %-56s %5d %5d %4d %3d%s\n", where, t, p, s, f, (why == "" ? "" : "  (" why ")") }'
    done
fi

if [ $status != 0 ]; then
    echo "run-all: FAILED (the failed tests are listed above)"
    exit 1
fi
echo "run-all: passed"
