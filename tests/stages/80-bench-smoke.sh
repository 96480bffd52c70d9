#!/bin/sh
# Stage: the benchmarks, in their smoke mode.  `bench/run.sh --smoke` builds
# them in build-bench-smoke and runs every benchmark program on tiny sizes
# (C timings, script-level timings on this tclsh and on the Tcl 8.4 host,
# colliding keys, memory readings, a few callgrind counts); this stage
# checks that the run succeeds and that every section of the report was
# filled from a measurement.  It asserts no timing.  A second, shorter run
# without any 8.4 host shows that its columns are then skipped with the
# reason in the report, not silently.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top" || exit 1
. "$top/tests/support/stagelib.sh"
stage_begin "bench-smoke"
report=build-bench-smoke/results.md

check "bench/run.sh --smoke builds and runs every benchmark program" \
    env DICT_BENCH_BUILD=build-bench-smoke sh bench/run.sh --smoke

# has_row SECTION PATTERN: the report has SECTION and, below it, a table row
# matching PATTERN.
has_row() {
    awk -v section="$1" -v pattern="$2" '
        index($0, section) == 1 { inside = 1; next }
        /^## / { inside = 0 }
        inside && $0 ~ pattern { found = 1 }
        END { exit !found }' "$report"
}

# cells N: a pattern of N table cells holding numbers (mawk has no {N}).
num='[0-9][0-9.]*'
cells() {
    i=0
    while [ "$i" -lt "$1" ]; do
        printf ' %s \\|' "$num"
        i=$((i + 1))
    done
}
check "goals table" has_row "## Goals" '^\| conversion within'
check "C interface, instruction counts" \
    has_row "## C interface: instructions" '^\| put\.existing \| 10 \| [0-9]'
check "C interface, time" has_row "## C interface: time" '^\| put\.existing \| [0-9]'
check "script level, time" has_row "## Script level: microseconds per operation, Tcl 8.6" \
    '^\| get \| dict \| [0-9]'
check "script level, instruction counts" \
    has_row "## Script level: instructions" "^\\| set \\| $num \\| $num \\| $num \\|"
check "growth" has_row "## Growth" '^\| Tcl 8\.6\.[0-9]+ \| set \| [0-9]'
check "memory per entry" has_row "## Memory per entry" '^\| dict \| [0-9]'

# The Tcl 8.4 host: its goals, its own table, both hosts side by side, its
# instruction counts and growth.
check "goals of the script level on Tcl 8.4" \
    has_row "## Goals" "^\\| script dict set within 1\\.30x of its floor, Tcl 8\\.4\\.20 \\(time.* \\| $num \\| 1\\.30 \\| "
check "script level, time, Tcl 8.4" \
    has_row "## Script level: microseconds per operation, Tcl 8.4" '^\| get \| floor \| [0-9]'
check "script level, both hosts side by side" \
    has_row "## Script level: Tcl 8.6.13 and Tcl 8.4.20 side by side" \
    "^\\| set \\| dict \\| $num \\| $num \\| $num \\|"
check "script level, instruction counts on both hosts" \
    has_row "## Script level: instructions" \
    "^\\| get \\|$(cells 3) floor\\+sub $num \\| $num \\|$(cells 3) floor\\+sub $num \\| $num \\|\$"
check "growth on Tcl 8.4" has_row "## Growth" '^\| Tcl 8\.4\.20 \| set \| [0-9]'
if grep -q 'Tcl 8\.4 columns skipped\|skipped:' "$report"; then
    fail "the report skips something although the 8.4 host is there"
    grep -n skipped "$report" | sed 's/^/     /'
else
    ok "nothing skipped with the 8.4 host present"
fi

# Colliding keys: timed on both hosts, and shown to collide: one hash value
# among the 200 colliding keys, and the table's average search distance
# (n + 1) / 2 = 100.5, while the ordinary keys spread.
check "colliding keys, goals row" has_row "## Goals" '^\| keys that collide in the hash table'
for host in 8.6 8.4; do
    case $host in
        8.6) version='8\.6\.[0-9]+' ;;
        8.4) version='8\.4\.20' ;;
    esac
    check "colliding keys timed, Tcl $host" has_row "## Keys that collide" \
        "^\\| Tcl $version \\| 200 \\|$(cells 9)\$"
    check "colliding keys collide, ordinary keys do not, Tcl $host" \
        has_row "## Keys that collide" \
        "^\\| Tcl $version \\| 200 \\| 1 \\| (1[0-9][0-9]|200) \\| 100\\.5 \\| [1-9](\\.[0-9])? \\|\$"
done

# Without an 8.4 host (no source, no cached host, and not required, as on
# a newcomer's machine): the run goes on, and the report says plainly that
# the 8.4 columns were skipped and why.
report=build-bench-smoke/flood.md
check "bench/run.sh --smoke --flood runs without a Tcl 8.4 host" \
    env DICT_REQUIRE_TCL84=0 DICT_BENCH_BUILD=build-bench-smoke DICT_HOSTS_DIR="$tmp/hosts" \
    TCL84_SRC="$tmp/no-such-source.tar.gz" sh bench/run.sh --smoke --flood
check "the report names the skipped 8.4 columns and the reason" \
    grep -q "^\*\*Tcl 8\.4 columns skipped:\*\* .*no Tcl 8\.4\.20 source at $tmp/no-such-source" "$report"
check "colliding keys still measured on this host" has_row "## Keys that collide" \
    "^\\| Tcl 8\\.6\\.[0-9]+ \\| 200 \\|$(cells 9)\$"
if has_row "## Keys that collide" '^\| Tcl 8\.4'; then
    fail "rows of Tcl 8.4 in a run without it"
else
    ok "no rows of Tcl 8.4 in a run without it"
fi

summary
