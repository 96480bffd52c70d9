#!/bin/sh
# Runs a command of a sanitized tree (gcc's AddressSanitizer and UBSan) and
# fails it on any sanitizer report, from any of its processes:
#
#   sh tests/checkers/sanitizer.sh [--preload] COMMAND...
#
# --preload puts the sanitizer runtimes in front of a host program that was
# not built with them (the host's tclsh, which then loads the sanitized
# library).  Leak checking is off (the interpreter does not free everything
# at exit) and every UBSan report is fatal.  AddressSanitizer writes its
# reports into a directory of this run (log_path), so that reports of child
# processes whose output a test swallows are seen too; UBSan beside ASan
# ignores log_path and reports on the output, which is searched as well.
# The command's status is kept when there is no report (77 stays a skip).
. "$(dirname "$0")/../harness/lib.sh"
if [ "${1:-}" = --preload ]; then
    shift
    LD_PRELOAD="$(gcc -print-file-name=libasan.so) $(gcc -print-file-name=libubsan.so)${LD_PRELOAD:+ $LD_PRELOAD}"
    export LD_PRELOAD
fi
logs=$tmp/reports
mkdir -p "$logs"
ASAN_OPTIONS="detect_leaks=0:log_path=$logs/asan${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export ASAN_OPTIONS UBSAN_OPTIONS

"$@" >"$tmp/output" 2>&1
status=$?
cat "$tmp/output"
pattern='runtime error:|ERROR: AddressSanitizer|SUMMARY: [A-Za-z]*Sanitizer'
if [ -n "$(ls "$logs")" ] || grep -Eq "$pattern" "$tmp/output"; then
    for f in "$logs"/*; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done
    echo "FAIL sanitizer report(s) above"
    exit 1
fi
exit $status
