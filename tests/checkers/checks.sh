#!/bin/sh
# The checkers' own tests: that a tree is built with its checker, and that
# each checker catches a planted fault before its silence on the suite is
# trusted; and the threads test under the race detectors.  Run through
# tests/harness/run.sh, for the tree under test.
#
#   checks.sh instrumented SYMBOL...   the tree's library has each symbol
#                                      (a sanitizer's runtime calls, or
#                                      __assert_fail for assertions)
#   checks.sh canary sanitizer heap|overflow
#                                      the canary library's fault, loaded
#                                      into the host's shell under
#                                      sanitizer.sh, fails it with a report
#   checks.sh canary memcheck heap     under memcheck.sh: the canary with no
#                                      fault passes, with its fault fails
#   checks.sh race tsan|helgrind       the race canary is reported
#   checks.sh threads tsan|helgrind N  the threads test N times, clean
#                                      (DICT_THREAD_ROUNDS: rounds per
#                                      thread under ThreadSanitizer,
#                                      default 20; helgrind runs 2)
. "$(dirname "$0")/../harness/lib.sh"
here=$top/tests/checkers
bin=$DICT_TREE/tests/bin
what=$1; shift

# canary_script: a script that loads the canary library into the shell.
canary_script() {
    echo "load $bin/libdict_canary.so Canary" >"$tmp/canary.tcl"
    echo "$tmp/canary.tcl"
}

case $what in
instrumented)
    for sym in "$@"; do
        check "$(basename "$DICT_LIBRARY") calls $sym" \
            sh -c "readelf --dyn-syms -W '$DICT_LIBRARY' | grep -q '$sym'"
    done
    summary ;;

canary)
    checker=$1 fault=$2
    script=$(canary_script)
    case $checker in
    sanitizer)
        # AddressSanitizer's report (heap) must come through the run's log
        # directory, which also catches swallowed children; UBSan's
        # (overflow) through the output.
        case $fault in
            heap) report='^--- .*/reports/asan\.' ;;
            *) report='runtime error:' ;;
        esac
        if DICT_CANARY=$fault sh "$here/sanitizer.sh" --preload "$DICT_HOST_TCLSH" "$script" >"$tmp/run" 2>&1; then
            fail "the canary's $fault fault stops the interpreter"
        elif grep -Eq "$report" "$tmp/run"; then
            ok "the canary's $fault fault stops the interpreter, with a report ($(grep -Em1 "$report" "$tmp/run"))"
        else
            fail "the canary's $fault fault is reported"; indent <"$tmp/run"
        fi ;;
    memcheck)
        check "the canary without a fault passes under memcheck" \
            sh "$here/memcheck.sh" "$DICT_HOST_TCLSH" "$script"
        check_fails "the canary's $fault fault fails the run under memcheck" \
            env DICT_CANARY="$fault" sh "$here/memcheck.sh" "$DICT_HOST_TCLSH" "$script" ;;
    esac
    summary ;;

race)
    case $1 in
    tsan)
        TSAN_OPTIONS="exitcode=66" "$bin/race_canary" >"$tmp/run" 2>&1
        status=$? ;;
    helgrind)
        valgrind --tool=helgrind --error-exitcode=66 "$bin/race_canary" >"$tmp/run" 2>&1
        status=$? ;;
    esac
    if [ $status = 66 ] && grep -qi 'data race\|possible data race' "$tmp/run"; then
        ok "$1 reports the canary's race"
    else
        fail "$1 reports the canary's race (status $status)"; indent <"$tmp/run"
    fi
    summary ;;

threads)
    detector=$1 runs=$2
    run=1
    while [ $run -le "$runs" ]; do
        case $detector in
        tsan)
            TSAN_OPTIONS="halt_on_error=1:exitcode=66:print_suppressions=1:suppressions=$here/tsan.supp" \
            DICT_THREAD_ROUNDS=${DICT_THREAD_ROUNDS:-20} "$bin/dict_threads" >"$tmp/run" 2>&1
            status=$?
            grep -q "WARNING: ThreadSanitizer" "$tmp/run" && status=1
            used=$(sed -n 's/^ThreadSanitizer: Matched \([0-9]*\) suppressions.*/\1 reports on host mutexes suppressed/p' "$tmp/run") ;;
        helgrind)
            DICT_THREAD_ROUNDS=2 valgrind --tool=helgrind --error-exitcode=66 -v \
                --suppressions="$here/helgrind.supp" "$bin/dict_threads" >"$tmp/run" 2>&1
            status=$?
            used=$(grep 'used_suppression:' "$tmp/run" | grep -E 'host-library-internal|stub-pointer' |
                   awk '{ printf "%s%s x%s", sep, $4, $3; sep = ", " }') ;;
        esac
        if [ $status = 0 ]; then
            ok "$detector run $run: $(grep '^threads:' "$tmp/run")${used:+ (suppressed: $used)}"
        else
            fail "$detector run $run (status $status)"; tail -n 60 "$tmp/run" | indent
        fi
        run=$((run + 1))
    done
    summary ;;

*)
    die "checks.sh: no check \"$what\"" ;;
esac
