#!/bin/sh
# Line and branch coverage of the library (value/, command/, entry/): the
# counters that the tests of each coverage tree left, read with gcovr,
# added up, and written as a table per file (each tree's line figure beside
# the sum) with the uncovered lines and the lines with a branch never taken.
#
#   report.sh HOST=TREE=SUITES=TESTS...   each coverage tree, with the host
#                                         it is for, the suites it runs
#                                         (a,b,...) and the file that lists
#                                         the tests that run in it
#   report.sh --zero HOST=TREE=...        (the first test of the coverage
#                                         variant) every tree's counters
#                                         zeroed and its record of the tests
#                                         that ran (TREE/tests-ran) cleared
#   report.sh --plan HOST=TREE=...        how each tree took part in this
#                                         run, and whether that is a whole
#                                         measurement; nothing read or
#                                         written (exit 1 when a tree's
#                                         tests ran but left no counters)
#
# Runs after the last test of the coverage variant (the fixture
# coverage-counters, whose setup is --zero), so it adds up what this run
# measured and no counters of an earlier one.  A tree takes part when its
# host is here and tests ran in it; it is whole when every test listed for
# it ran.  A tree that takes no part is left out and named (with none left
# the test is skipped).  Whatever the selection of tests, the report adds
# up and shows what ran, and fails when the tests of a tree ran but left no
# counters or gcovr cannot read a tree.  Only a whole measurement -- every
# tree whole -- must have measured every source file of the library, and
# only then does the report go to tests/coverage/coverage.md, the figures
# the project keeps; it always goes to coverage.md of the first tree.  It
# never fails on a figure.
. "$(dirname "$0")/../harness/lib.sh"
mode=report
case ${1:-} in --zero|--plan) mode=${1#--}; shift ;; esac
harness_name="coverage $mode"

# fields ENTRY: label, tree, suites and tests of HOST=TREE=SUITES=TESTS.
fields() {
    label=${1%%=*} rest=${1#*=}
    tree=${rest%%=*} rest=${rest#*=}
    suites=${rest%%=*} tests=${rest#*=}
}

if [ $mode = zero ]; then
    for entry in "$@"; do
        fields "$entry"
        rm -f "$tree/tests-ran"
        [ -d "$tree" ] && find "$tree" -name '*.gcda' -exec rm -f {} +
        ok "$label: no counters and no test run yet in $tree"
    done
    summary
fi

# part ENTRY: how the tree of ENTRY took part in this run, in $part:
# "whole", "partial: WHY", "out: WHY" or "no counters".
part() {
    fields "$1"
    state=$(host_state "$DICT_HOSTS_ENV_DIR/$label.env")
    if [ "$state" != ready ]; then
        part="out: host ${state%%:*}"   # its reason is under run-all's "hosts:"
        [ -n "$state" ] || part="out: host not provided"
    elif [ ! -s "$tree/tests-ran" ]; then
        part="out: none of its tests ran"
    elif [ -z "$(find "$tree" \( -path '*/dict.dir/*' -o -path '*/dictstub.dir/*' \) -name '*.gcda' 2>/dev/null)" ]; then
        part="no counters"
    else
        sort -u "$tree/tests-ran" >"$tmp/ran"
        sort -u "$tests" >"$tmp/listed"
        missing=$(comm -23 "$tmp/listed" "$tmp/ran" | wc -l | tr -d ' ')
        if [ "$missing" = 0 ]; then
            part=whole
        else
            part="partial: $(($(wc -l <"$tmp/listed") - missing)) of its $(wc -l <"$tmp/listed" | tr -d ' ') tests ran"
        fi
    fi
}

measured="" left_out="" partial="" whole=1
for entry in "$@"; do
    part "$entry"
    case $part in
        whole) measured="$measured $entry" ;;
        partial:*) measured="$measured $entry"; partial="$partial $label (${part#partial: })"; whole=0 ;;
        out:*) left_out="$left_out $label (${part#out: })"; whole=0 ;;
        *) fail "$label: its tests ran but left no counters of the library in $tree"; whole=0 ;;
    esac
done
if [ $mode = plan ]; then
    [ -n "$measured" ] && say "measured:$(for e in $measured; do printf ' %s' "${e%%=*}"; done)"
    [ -n "$partial" ] && say "partly:$partial"
    [ -n "$left_out" ] && say "left out:$left_out"
    [ $whole = 1 ] && say "a whole measurement" || say "not a whole measurement"
    [ "$failed" -eq 0 ]
    exit $?
fi
[ -n "$left_out" ] && say "left out:$left_out"
[ -n "$partial" ] && say "partly measured:$partial"
[ -n "$measured" ] || [ "$failed" -gt 0 ] || skip "no coverage tree was measured in this run:$left_out"
[ -n "$measured" ] || summary

gcovr=$(command -v gcovr) || die "gcovr is installed (tests/deps/coverage.txt)"
# gcovr's own interpreter runs the report script.
python=$(sed -n '1s/^#! *//p' "$gcovr" | awk '{print $1}')
[ -x "$python" ] || python=python3
cd "$top" || exit 1   # gcovr reads relative filters from the current directory
filters="--filter value/ --filter command/ --filter entry/"

tracefiles="" runargs="" headers="" read=0
out=${1#*=}; out=${out%%=*}/coverage.md
for entry in $measured; do
    fields "$entry"
    if "$gcovr" -r "$top" -j "$jobs" $filters --exclude-unreachable-branches \
            --json "$tmp/$label.json" "$tree" >"$tmp/gcovr.log" 2>&1; then
        ok "$label: counters read"
        read=$((read + 1))
        tracefiles="$tracefiles --add-tracefile $tmp/$label.json"
        runargs="$runargs --run=$label=$tmp/$label.json"
        headers="$headers|- \`$label\`: the suites $(echo "$suites" | sed 's/,/, /g') on that host"
    else
        indent <"$tmp/gcovr.log"; fail "$label: counters read by gcovr"; whole=0
    fi
done
[ $read -gt 0 ] || summary
"$gcovr" -r "$top" $tracefiles --json "$tmp/merged.json" >"$tmp/merge.log" 2>&1 ||
    { indent <"$tmp/merge.log"; die "the counters of all trees added up"; }

# A whole measurement must have measured every source file of the library.
expect=""
if [ $whole = 1 ]; then
    for f in "$top"/value/*.cpp "$top"/command/*.cpp "$top"/entry/*.cpp "$top"/entry/*.c; do
        [ -f "$f" ] && expect="$expect --expect=${f#"$top"/}"
    done
    scope="The counters of all trees are added up"
else
    scope="A part of the measurement, from the tests that this run selected${partial:+ (partly:$partial)}${left_out:+ (left out:$left_out)}: the counters of the trees measured are added up"
fi
gccv=$(gcc -dumpfullversion 2>/dev/null || gcc -dumpversion)
gcovrv=$("$gcovr" --version | sed -n '1s/^gcovr *//p')
set --
IFS='|'
for h in $headers; do [ -n "$h" ] && set -- "$@" --header "$h"; done
unset IFS
# shellcheck disable=SC2086
if (cd "$top" && "$python" tests/coverage/report.py --merged "$tmp/merged.json" $runargs $expect \
        --header "Generated by \`tests/coverage/report.sh\` (the test coverage/tcl8.6-amd64/coverage.report); do not edit by hand." \
        --header "" \
        --header "Counters of gcc $gccv (\`--coverage -fprofile-update=atomic\`, \`-O0\`), read by gcovr $gcovrv; unreachable branches are left out.  $scope, and each tree's line figure stands beside the sum:" \
        --header "" "$@" --markdown "$out") >"$tmp/report.txt" 2>&1; then
    cat "$tmp/report.txt"
    ok "coverage report ($out)"
    # The kept figures are replaced only by those of a whole measurement
    # in which every file of the library ran at least in part.
    unrun=$(sed -n 's/^| `\([^`]*\)` | 0\/.*/\1/p' "$out" | tr '\n' ' ')
    if [ "$failed" = 0 ] && [ -z "$unrun" ] && [ $whole = 1 ]; then
        cp "$out" "$top/tests/coverage/coverage.md"
        ok "tests/coverage/coverage.md written"
    else
        say "tests/coverage/coverage.md left as it was: not a whole measurement${unrun:+ (no line run of $unrun)}${partial:+ (partly:$partial)}${left_out:+ (left out:$left_out)}"
    fi
else
    cat "$tmp/report.txt"
    fail "coverage report: every source file of the library measured"
fi
summary
