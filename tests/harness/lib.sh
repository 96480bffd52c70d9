# The one preamble of the harness's shell scripts (sourced, not run): the
# project's top, a scratch directory removed on exit, and one way to report.
#
#   top                   the source tree
#   tmp                   a fresh directory, removed when the script ends
#   jobs                  processors to build with
#   say TEXT              a line of the script's own, labelled with its name
#   ok TEXT / fail TEXT   one check passed or failed ("ok   ..." / "FAIL ...")
#   check TEXT CMD...     ok when CMD succeeds, else fail with the tail of
#                         its output (which stays in $tmp/out)
#   check_fails TEXT CMD...   ok when CMD fails (a refusal that must come),
#                         else fail with the tail of its output
#   refused TEXT PATTERN CMD...   ok when CMD fails (not a skip) with PATTERN
#                         (a basic regular expression) in its output, read
#                         as one line (so across CMake's wrapping of its
#                         messages), else fail with the tail of its output
#   check_output TEXT FILE CMD...  ok when CMD succeeds, prints exactly
#                         FILE (carriage returns aside) and nothing on
#                         stderr; else fail with the difference
#   skip TEXT             the whole test cannot run here: says why, exits 77
#   unavailable TEXT      (a host's provider) the host cannot be had here:
#                         the reason on stderr, exit 77
#   needs_tool CMD TEXT   (a host's provider) the host cannot be had here
#                         without CMD: unavailable TEXT when it is missing
#   build_failed LOG PREFIX TEXT  (a host's provider) its build failed: the
#                         tail of LOG and TEXT on stderr, the half-made
#                         PREFIX removed, exit 1
#   summary               "NAME: N passed, N failed"; exits 0 or 1
#   host_run SCRIPT [ENV...]  the output of a Tcl script in the host's shell
#
# A test made of several checks reports each and ends with summary; a script
# that stops at its first failure uses die.

set -u
top=$(cd "$(dirname "$0")" && while [ ! -f CMakePresets.json ] && [ "$(pwd)" != / ]; do cd ..; done && pwd)
harness_name=$(basename "$0" .sh)${1:+ $1}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/dict-test.XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT INT TERM
jobs=$(nproc 2>/dev/null || echo 2)
passed=0
failed=0
export LC_ALL=C

say()  { echo "$harness_name: $*"; }
ok()   { passed=$((passed + 1)); echo "ok   $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1"; }
die()  { echo "FAIL $*"; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }
unavailable() { echo "$*" >&2; exit 77; }
needs_tool() { command -v "$1" >/dev/null 2>&1 || unavailable "$2"; }
build_failed() {
    tail -n 30 "$1" >&2
    echo "$3 FAILED (log: $1)" >&2
    rm -rf "$2"
    exit 1
}

check() {
    name=$1; shift
    if "$@" >"$tmp/out" 2>&1; then
        ok "$name"
    else
        fail "$name"
        sed 's/^/     /' "$tmp/out" | tail -20
    fi
}

check_fails() {
    name=$1; shift
    if "$@" >"$tmp/out" 2>&1; then
        fail "$name"
        sed 's/^/     /' "$tmp/out" | tail -20
    else
        ok "$name"
    fi
}

refused() {
    name=$1 pattern=$2; shift 2
    "$@" >"$tmp/run" 2>&1
    status=$?
    tr '\n\t' '  ' <"$tmp/run" | tr -s ' ' >"$tmp/run.line"
    if [ $status != 0 ] && [ $status != 77 ] && grep -q -- "$pattern" "$tmp/run.line"; then
        ok "$name (status $status: $(grep -o -- ".\{0,30\}${pattern#^}.\{0,30\}" "$tmp/run.line" | head -n 1 | sed 's/^ *//'))"
    else
        fail "$name (status $status)"; tail -n 15 "$tmp/run" | indent
    fi
}

check_output() {
    name=$1 want=$2; shift 2
    if "$@" >"$tmp/stdout" 2>"$tmp/stderr" </dev/null &&
       tr -d '\r' <"$tmp/stdout" | cmp -s - "$want" && [ ! -s "$tmp/stderr" ]; then
        ok "$name"
    else
        fail "$name"
        tr -d '\r' <"$tmp/stdout" | diff "$want" - | head -20 | indent
        head -20 "$tmp/stderr" | sed 's/^/     stderr: /'
    fi
}

summary() {
    echo "$harness_name: $passed passed, $failed failed"
    [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
    exit $?
}

# host_run SCRIPT [NAME=VALUE | -u NAME]...: the output (and errors) of the
# Tcl SCRIPT in the test's host's shell (DICT_HOST_TCLSH), run with that
# environment.  The script goes in a file, since some shells (wine's) read
# none from a pipe; Windows line ends are dropped, and a path on wine's
# drive Z:, the Unix root, is written as the Unix path.
host_run() {
    printf '%s\n' "$1" >"$tmp/run.tcl"
    shift
    env "$@" "$DICT_HOST_TCLSH" "$tmp/run.tcl" 2>&1 </dev/null | tr -d '\r' | sed 's|^Z:/|/|'
}

# host_state HOSTENV: the state of a host (tests/harness/state.sh).
. "$top/tests/harness/state.sh"

# indent: a command's output, shifted under the line that names it.
indent() { sed 's/^/     /'; }
