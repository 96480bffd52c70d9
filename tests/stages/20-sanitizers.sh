#!/bin/sh
# Stage: the CTest suite with the library and the C tests built under
# AddressSanitizer and UndefinedBehaviorSanitizer (gcc), and with the
# library's assertions on (no NDEBUG: every other build leaves them out),
# script tests running in the stock tclsh with the sanitizer runtimes
# preloaded (tests/support/sanitizer-tclsh.sh).  The binary.* checks are
# left out: they inspect the normal build's NEEDED list and symbols.
#
# A failed assertion aborts its process, which fails its test.  That the
# assertions are compiled in at all is checked on the library: it must
# call the C library's __assert_fail.
#
# Every sanitizer report fails the stage: a report stops its process (a
# failing test); AddressSanitizer reports from any process, also children
# whose output a test swallows, land in $build/sanitizer-logs; and the
# output of all tests is searched for reports.  A canary library with
# known faults is loaded first to prove that reports are caught at all.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top" || exit 1
build=${DICT_SANITIZER_BUILD:-build-asan}  # the build directory, below the top
jobs=$(nproc 2>/dev/null || echo 2)
logs=$top/$build/sanitizer-logs
say() { echo "20-sanitizers: $*"; }

mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DDICT_SANITIZE=address,undefined \
    -DDICT_TCLSH="$top/tests/support/sanitizer-tclsh.sh" >"$build/stage-build.log" 2>&1 &&
cmake --build "$build" -j"$jobs" >>"$build/stage-build.log" 2>&1 ||
    { tail -n 60 "$build/stage-build.log"; say "FAILED (build; log: $build/stage-build.log)"; exit 1; }

lib=$(ls "$build"/libdict*.so | head -n 1)
for sym in __asan_report __ubsan_handle; do
    readelf --dyn-syms -W "$lib" | grep -q "$sym" ||
        { say "FAILED: $lib is not instrumented ($sym missing)"; exit 1; }
done
readelf --dyn-syms -W "$lib" | grep -q __assert_fail ||
    { say "FAILED: $lib has no assertions compiled in (__assert_fail missing)"; exit 1; }

export DICT_HOST_TCLSH="$(command -v tclsh)"
export ASAN_OPTIONS="detect_leaks=0:log_path=$logs/asan"
# (UBSan beside ASan ignores log_path: its reports go to stderr.)
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
pattern='runtime error:|ERROR: AddressSanitizer|SUMMARY: [A-Za-z]*Sanitizer'

# The canary: each known fault must stop the interpreter and be reported.
gcc -shared -fPIC -g -O0 -fsanitize=address,undefined -o "$build/canary.so" \
    tests/support/canary.c || { say "FAILED (canary build)"; exit 1; }
echo "load $top/$build/canary.so Canary" >"$build/canary.tcl"
# The ASan report (heap) must reach the log directory, the UBSan one
# (overflow) the process's output.
for fault in heap overflow; do
    rm -rf "$logs"; mkdir -p "$logs"
    if DICT_CANARY=$fault tests/support/sanitizer-tclsh.sh "$build/canary.tcl" \
            >"$build/canary.out" 2>&1; then
        say "FAILED: the canary's $fault fault did not stop the interpreter"; exit 1
    fi
    case $fault in heap) where="$logs"/*;; *) where=$build/canary.out;; esac
    cat $where 2>/dev/null | grep -Eq "$pattern" ||
        { say "FAILED: the canary's $fault fault went unreported"; exit 1; }
done
rm -rf "$logs"; mkdir -p "$logs"

status=0
ctest --test-dir "$build" -j"$jobs" -LE binary --timeout 600 \
    --output-on-failure || status=1

testlog=$build/Testing/Temporary/LastTest.log
if [ -n "$(ls "$logs")" ] || grep -Eq "$pattern" "$testlog"; then
    for f in "$logs"/*; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done
    grep -En "$pattern" "$testlog" | head -n 20
    say "FAILED: sanitizer report(s) above (full output: $testlog)"
    exit 1
fi
[ $status = 0 ] || { say "FAILED (tests)"; exit 1; }
say "passed: no sanitizer report, every test passed"
