# Shared by the checking stages (sourced, not run): a scratch directory
# removed on exit, and pass/fail counting with one closing line.
#
#   stage_begin NAME    sets $tmp; NAME labels the closing line
#   ok TEXT / fail TEXT
#   check TEXT COMMAND...   ok when COMMAND succeeds; else fail, with the
#                           tail of its output (kept in $tmp/out)
#   summary             prints "NAME: N passed, N failed" and exits

stage_begin() {
    stage_name=$1
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/dict-stage.XXXXXX")
    trap 'rm -rf "$tmp"' EXIT INT TERM
    passed=0
    failed=0
}

ok()   { passed=$((passed + 1)); echo "ok   $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1"; }

check() {
    name=$1; shift
    if "$@" >"$tmp/out" 2>&1; then
        ok "$name"
    else
        fail "$name"
        sed 's/^/     /' "$tmp/out" | tail -20
    fi
}

summary() {
    echo "$stage_name: $passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit $?
}
