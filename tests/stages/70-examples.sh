#!/bin/sh
# Stage: the examples in examples/, run the way the README runs them
# (examples/run.sh, which builds the library into its build directory when
# it has none), each checked for its exact output.
#
# Expected outputs (examples/expected/) come from the data by other means:
# the word counts and the CSV groups from sort/uniq/awk pipelines, which
# this stage re-runs to keep the files in step with the data; the
# configuration listings by hand.  A further small text checks the
# tie-breaking of wordfreq against counts worked out by hand.
# Exits non-zero on any failure.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top" || exit 1
tclsh=${TCLSH:-tclsh}
# DICT_EXAMPLES_BUILD and TCLSH let the Tcl 8.4 stage run this one with
# its own host (TCL_CONFIG_SH names that host for the build).
export DICT_BUILD_DIR="${DICT_EXAMPLES_BUILD:-$top/build-examples}"
. "$top/tests/support/stagelib.sh"
stage_begin "examples"
export LC_ALL=C

# expect NAME EXPECTED-FILE ARGS...: run.sh ARGS prints exactly the file's
# content on stdout and nothing on stderr.
expect() {
    name=$1 want=$2; shift 2
    if sh examples/run.sh "$@" >"$tmp/out" 2>"$tmp/err" &&
       cmp -s "$tmp/out" "$want" && [ ! -s "$tmp/err" ]; then
        ok "$name"
    else
        fail "$name"
        diff "$want" "$tmp/out" | head -20 | sed 's/^/     /'
        head -20 "$tmp/err" | sed 's/^/     stderr: /'
    fi
}

# --- the README's main command builds when there is no library ------------
rm -rf "$DICT_BUILD_DIR"
if sh examples/run.sh >"$tmp/out" 2>"$tmp/build.log" &&
   [ -f "$DICT_BUILD_DIR/pkgIndex.tcl" ] && cmp -s "$tmp/out" examples/expected/wordfreq.txt; then
    ok "run.sh with no build: builds, then word frequencies of the sample text"
else
    fail "run.sh with no build: builds, then word frequencies of the sample text"
    tail -20 "$tmp/build.log"; diff examples/expected/wordfreq.txt "$tmp/out" | head
fi

# --- the expected files still follow from the data ---------------------------
words() { tr -cs 'A-Za-z' '\n' <"$1" | tr 'A-Z' 'a-z' | sed '/^$/d'; }
wordfreq_by_shell() {  # file top(0 = all)
    echo "$(words "$1" | wc -l | tr -d ' ') words, $(words "$1" | sort -u | wc -l | tr -d ' ') distinct"
    words "$1" | sort | uniq -c | sort -k1,1nr -k2,2 |
        { if [ "$2" -gt 0 ]; then head -n "$2"; else cat; fi; } |
        awk '{printf "%4d %s\n", $1, $2}'
}
csvgroup_by_shell() {  # groupField countField groupName countName
    rows() { tail -n +2 examples/data/people.csv; }
    printf '%-12s %6s %8s %8s\n' "$3" people salary mean
    rows | awk -F, -v g="$1" '{n[$g]++; s[$g]+=$4}
        END {for (k in n) printf "%-12s %6d %8d %8d\n", k, n[k], s[k], int(s[k]/n[k])}' | sort
    echo
    for v in $(rows | cut -d, -f"$1" | sort -u); do
        printf '%s: %s\n' "$v" "$(rows | awk -F, -v g="$1" -v v="$v" '$g == v {print $1}' |
            sort | paste -sd, - | sed 's/,/, /g')"
    done
    echo
    echo "by $4:"
    rows | cut -d, -f"$2" | sort | uniq -c | awk '{printf "  %-10s %d\n", $2, $1}'
}
check_derived() {  # name file command...
    name=$1 file=$2; shift 2
    if "$@" >"$tmp/derived" && cmp -s "$tmp/derived" "$file"; then
        ok "$name"
    else
        fail "$name"; diff "$file" "$tmp/derived" | head | sed 's/^/     /'
    fi
}
check_derived "expected/wordfreq.txt matches sort|uniq over the sample" \
    examples/expected/wordfreq.txt wordfreq_by_shell examples/data/sample.txt 10
check_derived "expected/wordfreq-all.txt matches sort|uniq over the sample" \
    examples/expected/wordfreq-all.txt wordfreq_by_shell examples/data/sample.txt 0
check_derived "expected/csvgroup.txt matches awk over people.csv" \
    examples/expected/csvgroup.txt csvgroup_by_shell 2 3 department city
check_derived "expected/csvgroup-city.txt matches awk over people.csv" \
    examples/expected/csvgroup-city.txt csvgroup_by_shell 3 2 city department

# --- every example, through run.sh -------------------------------------------
expect "wordfreq (default top 10)" examples/expected/wordfreq.txt wordfreq
expect "wordfreq, all words" examples/expected/wordfreq-all.txt \
    wordfreq "$top/examples/data/sample.txt" 0
# Ties: counts 3,3,2,2,1 by hand; equal counts in alphabetical order.
printf 'Pear apple. PEAR, fig; apple pear! kiwi Fig\n' >"$tmp/ties.txt"
printf '%s\n' '8 words, 4 distinct' '   3 pear' '   2 apple' '   2 fig' '   1 kiwi' >"$tmp/ties.want"
expect "wordfreq on a text with ties" "$tmp/ties.want" wordfreq "$tmp/ties.txt" 0
expect "config: defaults and the file" examples/expected/config.txt config
expect "config: defaults, the file and overrides" examples/expected/config-overrides.txt \
    config "$top/examples/data/app.conf" log.level=debug server.port=7000 server.workers=8 \
    cache.colour=blue verbose
expect "csvgroup by department" examples/expected/csvgroup.txt csvgroup
expect "csvgroup by city" examples/expected/csvgroup-city.txt \
    csvgroup "$top/examples/data/people.csv" city department

if sh examples/run.sh csvgroup "$top/examples/data/people.csv" team >"$tmp/out" 2>&1; then
    fail "csvgroup refuses an unknown column"
elif grep -q 'has no column "team"' "$tmp/out"; then
    ok "csvgroup refuses an unknown column"
else
    fail "csvgroup refuses an unknown column"; cat "$tmp/out"
fi

# --- the examples need our package ----------------------------------------------
for ex in examples/wordfreq.tcl examples/config.tcl examples/csvgroup.tcl; do
    first=$(grep -v '^[[:space:]]*\(#.*\)\{0,1\}$' "$ex" | head -1)
    if [ "$first" = "package require dict" ] &&
       ! TCLLIBPATH="$tmp/empty" "$tclsh" "$ex" >/dev/null 2>&1; then
        ok "$(basename "$ex") starts with package require dict and fails without it"
    else
        fail "$(basename "$ex") starts with package require dict and fails without it"
    fi
done

summary
