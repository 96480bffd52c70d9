#!/bin/sh
# The whole test suite, from a fresh checkout: installs what the machine
# lacks (as root), configures and builds the release tree (build/release,
# the release preset), and runs every test of the matrix there with CTest
# (tests/harness/matrix.cmake: every suite on every host and variant; the
# fixtures provide the hosts and build the other trees).  It ends with the
# hosts and their states, tcltest's counts per host and tree, and a few
# lines that count what ran, passed, failed and was skipped, and why
# (tests/harness/results.sh).  Exits 0 when tests ran and none failed, 1
# when one failed, 77 when nothing ran (every test skipped: no pass).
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
# CTest's own closing lines count a skipped test as passed and then list
# every one: they give way to ours, which count them (from its JUnit
# report); the list of failed tests stays.
results=$top/$build/harness/results.xml
rm -f "$results"
{ ctest "$@" -j"$jobs" --no-label-summary --output-junit "$results"
  echo $? >"$build/harness/ctest.status"; } |
    awk '/^[0-9]+% tests passed, / { next }
         /^The following tests did not run:$/ { list = 1; next }
         list && /^\t/ { next }
         { list = 0; print; fflush() }'
status=$(cat "$build/harness/ctest.status")

# The hosts, as their fixtures left them: those in one state on one line,
# its reason below them (a host that links the stub library of another is
# absent for that one's reason), and those this run did not use.
. tests/harness/state.sh
echo
echo "hosts:"
for env in "$build"/harness/hosts/*.env; do
    name=$(basename "$env" .env)
    [ "$name" = local ] && continue
    state=$(host_state "$env")
    case $state in
        "") printf 'not used by this run\t%s\n' "$name" ;;
        "absent: it links the stub library of "*", which is not here: "*)
            stubs=${state#absent: it links the stub library of }
            printf 'absent: %s\t%s (by the stub library of %s)\n' "${stubs#*, which is not here: }" "$name" "${stubs%%, which is not here: *}" ;;
        *) printf '%s\t%s\n' "$state" "$name" ;;
    esac
done | awk -F '\t' '
    !($1 in names) { order[++n] = $1 }
    { names[$1] = names[$1] (names[$1] == "" ? "" : ", ") $2 }
    END {
        for (i = 1; i <= n; i++) {
            state = order[i]; why = ""
            if (state ~ /^(absent|failed): /) { why = substr(state, index(state, ": ") + 2); state = substr(state, 1, index(state, ":") - 1) }
            if (state != "not used by this run") printf "  %s: %s\n%s", state, names[order[i]], (why == "" ? "" : "      " why "\n")
        }
        for (i = 1; i <= n; i++) if (order[i] == "not used by this run") printf "  not used by this run: %s\n", names[order[i]]
    }'
# tcltest's own counts, per host and tree: every skip is for a
# constraint of the host (tests/script/setup.tcl fails any other).
if [ -d "$build/harness/skips" ]; then
    echo
    echo "tcltest's counts per host and tree: the script suite's (tests, passed, skipped for a"
    echo "constraint of the host, failed), and the other tcltest runs there (the soak, the kit's client):"
    scripts=$(cd tests/script && ls *.test | sed 's/\.test$//')
    for dir in "$build"/harness/skips/*/*; do
        [ -d "$dir" ] || continue
        host=$(basename "$(dirname "$dir")")
        # How the host stores its numbers, where that is not amd64's way.
        kind=$( . "$build/harness/hosts/$host.env" 2>/dev/null
                [ "$(cat "$dir/byteOrder" 2>/dev/null)" = bigEndian ] && printf ' big-endian'
                [ "${DICT_HOST_SYSTEM:-}/${DICT_HOST_WORDSIZE:-}/${DICT_HOST_ARCH:-}" = Windows/4/x64 ] && printf ' LLP64' )
        for f in "$dir"/*.skips; do
            [ -f "$f" ] && echo "$(basename "$f" .skips) $(cat "$f")"
        done | awk -v scripts=" $(echo $scripts) " -v where="$host${kind:+ ($(echo $kind | tr ' ' ,))} in $(basename "$dir")" '
            index(scripts, " " $1 " ") {
                t += $2; p += $3; s += $4; f += $5
                for (i = 6; i <= NF; i++) { split($i, kv, "="); n[kv[1]] += kv[2] }
                next }
            { other = other sprintf(", %s %d", $1, $2) ($4 + $5 ? sprintf(" (%d skipped, %d failed)", $4, $5) : "") }
            END { why = ""; for (c in n) why = why (why == "" ? "" : ", ") c " " n[c]
                  counts = t ? sprintf("%4d %4d %3d %3d", t, p, s, f) : sprintf("%4s %4s %3s %3s", "-", "-", "-", "-")
                  printf "  %-56s %s%s%s\n", where, counts, (why == "" ? "" : "  (" why ")"),
                         (other == "" ? "" : ";  also" substr(other, 2)) }'
    done
fi

echo
sh tests/harness/results.sh "$results" "$status"
