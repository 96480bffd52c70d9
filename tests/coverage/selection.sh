#!/bin/sh
# The coverage report's rule for a selection of tests (report.sh --plan),
# on scratch trees with made-up records: a tree takes part when its host is
# here and tests ran in it, and the measurement is whole only when every
# test listed for every tree ran -- so that `-L HOST` or `-L script`
# reports what it ran without demanding what it did not, and only a whole
# run replaces the kept figures; after --zero an earlier run counts for
# nothing; a tree whose tests ran but left no counters is a failure.
. "$(dirname "$0")/../harness/lib.sh"
report=$top/tests/coverage/report.sh
DICT_HOSTS_ENV_DIR=$tmp/hosts
export DICT_HOSTS_ENV_DIR
mkdir -p "$tmp/hosts"

# tree NAME STATE LISTED...: a host NAME in STATE and its tree, whose tests
# are LISTED, with the counters of a run; prints its HOST=TREE=SUITES=TESTS.
tree() {
    name=$1 state=$2; shift 2
    echo "$state" >"$tmp/hosts/$name.state"
    printf "DICT_HOST_STATE='%s'\n" "$tmp/hosts/$name.state" >"$tmp/hosts/$name.env"
    mkdir -p "$tmp/$name/CMakeFiles/dict.dir"
    : >"$tmp/$name/CMakeFiles/dict.dir/dictType.cpp.gcda"
    printf '%s\n' "$@" >"$tmp/$name.tests"
    echo "$name=$tmp/$name=script=$tmp/$name.tests"
}
# ran NAME TEST...: those tests ran in NAME's tree.
ran() { name=$1; shift; printf '%s\n' "$@" >>"$tmp/$name/tests-ran"; }

# plan WANT TEXT: report.sh --plan over the trees says WANT.
plan() {
    sh "$report" --plan $trees >"$tmp/plan" 2>&1
    if grep -q "$1" "$tmp/plan"; then
        ok "$2"
    else
        fail "$2: report.sh --plan says \"$1\""; indent <"$tmp/plan"
    fi
}

trees="$(tree a ready a/1 a/2) $(tree b ready b/1) $(tree c 'absent: no source' c/1)"
plan 'left out: a (none of its tests ran) b (none of its tests ran) c (host absent)' \
    "nothing ran: every tree left out"
ran a a/1 a/2
ran b b/1
plan 'left out: c (host absent)' "a host absent: its tree left out"
plan 'not a whole measurement' "and so not whole"
echo ready >"$tmp/hosts/c.state"
ran c c/1
plan 'a whole measurement' "every test of every tree ran: whole"
sh "$report" --zero $trees >"$tmp/zero" 2>&1 || { fail "report.sh --zero"; indent <"$tmp/zero"; }
[ -z "$(find "$tmp" -name '*.gcda')" ] && ok "--zero removes the counters" || fail "--zero removes the counters"
plan 'left out: a (none of its tests ran) b (none of its tests ran) c (none of its tests ran)' \
    "after --zero an earlier run counts for nothing: every tree left out"
trees="$(tree a ready a/1 a/2) $(tree b ready b/1)"
ran a a/1
ran b b/1
plan 'partly: a (1 of its 2 tests ran)' "a test of a tree that did not run: that tree partly measured"
plan 'not a whole measurement' "and so not whole"
# A tree whose tests ran but left no counters: the plan says so and fails.
find "$tmp/b" -name '*.gcda' -exec rm -f {} +
plan 'FAIL b: its tests ran but left no counters' "a tree whose tests ran without counters: named"
if sh "$report" --plan $trees >/dev/null 2>&1; then
    fail "and --plan exits non-zero for it"
else
    ok "and --plan exits non-zero for it"
fi
summary
