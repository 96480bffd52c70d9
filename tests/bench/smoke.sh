#!/bin/sh
# The benchmarks in their smoke mode (bench/run.sh --smoke: every program
# on tiny sizes, in the bench tree build/bench-tcl8.6-amd64): the run
# succeeds and every section of the report is filled from a measurement.
# No timing is asserted.
#
#   smoke.sh smoke   the whole report: C timings and instruction counts,
#                    the script level, growth, memory, colliding keys
#   smoke.sh flood   only colliding keys against ordinary keys (--flood)
#
# The script level runs on the Tcl 8.4 host too when the harness has it
# (its state, as its fixture left it): then its sections must be there and
# nothing be skipped; when it cannot be had here (a newcomer's machine),
# the report must say that its columns were skipped and why, and hold no
# row of it.
. "$(dirname "$0")/../harness/lib.sh"
mode=$1
state=$(host_state "$DICT_HOSTS_ENV_DIR/tcl8.4-amd64.env")
case $state in
    ready) have84=1 ;;
    absent:*) have84=0 ;;
    *) die "the Tcl 8.4 host was not provided (state: ${state:-none})" ;;
esac
case $mode in
    smoke) report=$top/build/bench-tcl8.6-amd64/smoke.md; set -- --smoke ;;
    flood) report=$top/build/bench-tcl8.6-amd64/flood-smoke.md; set -- --smoke --flood ;;
    *) die "smoke.sh: no mode \"$mode\"" ;;
esac
rm -f "$report"
check "bench/run.sh $* builds and runs every benchmark program" sh "$top/bench/run.sh" "$@"
tail -n 5 "$tmp/out" | indent

# has_row SECTION PATTERN: the report has SECTION and, below it, a table row
# matching PATTERN.
has_row() {
    awk -v section="$1" -v pattern="$2" '
        index($0, section) == 1 { inside = 1; next }
        /^## / { inside = 0 }
        inside && $0 ~ pattern { found = 1 }
        END { exit !found }' "$report"
}
lacks_row() { ! has_row "$@"; }

# cells N: a pattern of N table cells holding numbers (mawk has no {N}).
num='[0-9][0-9.]*'
cells() {
    i=0
    while [ "$i" -lt "$1" ]; do
        printf ' %s \\|' "$num"
        i=$((i + 1))
    done
}

# Colliding keys are shown to collide: one hash value among the 200
# colliding keys, and the table's average search distance (n + 1) / 2 =
# 100.5, while the ordinary keys spread.
collide() {  # VERSION-PATTERN HOST
    check "colliding keys timed, Tcl $2" has_row "## Keys that collide" \
        "^\\| Tcl $1 \\| 200 \\|$(cells 9)\$"
    check "colliding keys collide, ordinary keys do not, Tcl $2" has_row "## Keys that collide" \
        "^\\| Tcl $1 \\| 200 \\| 1 \\| (1[0-9][0-9]|200) \\| 100\\.5 \\| [1-9](\\.[0-9])? \\|\$"
}

if [ "$mode" = smoke ]; then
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
    check "colliding keys, goals row" has_row "## Goals" '^\| keys that collide in the hash table'
fi
collide '8\.6\.[0-9]+' 8.6

if [ $have84 = 1 ]; then
    if [ "$mode" = smoke ]; then
        check "goals of the script level on Tcl 8.4" \
            has_row "## Goals" "^\\| script dict set within 1\\.30x of its floor, Tcl 8\\.4\\.20 \\(instructions.* \\| $num \\| 1\\.30 \\| "
        check "times of the script level on Tcl 8.4 beside the goals, without a verdict" \
            has_row "## Goals" "^\\| script dict set against its floor, Tcl 8\\.4\\.20 \\(time.* \\| $num \\| – \\| reported \\|\$"
        check "script level, time, Tcl 8.4" \
            has_row "## Script level: microseconds per operation, Tcl 8.4" '^\| get \| floor \| [0-9]'
        check "script level, both hosts side by side" \
            has_row "## Script level: Tcl 8.6.13 and Tcl 8.4.20 side by side" \
            "^\\| set \\| dict \\| $num \\| $num \\| $num \\|"
        check "script level, instruction counts on both hosts" \
            has_row "## Script level: instructions" \
            "^\\| get \\|$(cells 3) floor\\+sub $num \\| $num \\|$(cells 3) floor\\+sub $num \\| $num \\|\$"
        check "growth on Tcl 8.4" has_row "## Growth" '^\| Tcl 8\.4\.20 \| set \| [0-9]'
    fi
    collide '8\.4\.20' 8.4
    check "nothing skipped with the Tcl 8.4 host present" \
        sh -c "! grep -n 'Tcl 8\\.4 columns skipped\\|skipped:' '$report'"
else
    check "the report names the skipped Tcl 8.4 columns and the reason (${state#absent: })" \
        grep -qF "**Tcl 8.4 columns skipped:** ${state#absent: }" "$report"
    check "no rows of Tcl 8.4 in a run without it" lacks_row "## Keys that collide" '^\| Tcl 8\.4'
fi
summary
