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
#
# The suite runs twice: on this machine's Tcl, and on the Tcl 8.4.20 host
# (tests/support/tcl84-host.sh).  8.6 serves small blocks of Tcl_Alloc
# from pools of its own, where AddressSanitizer sees an overrun only in
# part; the unthreaded 8.4 takes every block from malloc, so there an
# overrun of a block the library allocated is reported at once.  Without
# the 8.4 tarball that run is skipped with a note (a failure when
# DICT_REQUIRE_TCL84=1).
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top" || exit 1
build=${DICT_SANITIZER_BUILD:-build-asan}  # the build directory, below the top
jobs=$(nproc 2>/dev/null || echo 2)
logs=$top/$build/sanitizer-logs
say() { echo "20-sanitizers: $*"; }

# configure BUILD CMAKE-ARGS...: the instrumented build in BUILD, whose
# script tests run in $DICT_HOST_TCLSH with the runtimes preloaded.
configure() {
    dir=$1; shift
    mkdir -p "$dir"
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" \
        -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
        -DDICT_SANITIZE=address,undefined \
        -DDICT_TCLSH="$top/tests/support/sanitizer-tclsh.sh" "$@" >"$dir/stage-build.log" 2>&1 &&
    cmake --build "$dir" -j"$jobs" >>"$dir/stage-build.log" 2>&1 ||
        { tail -n 60 "$dir/stage-build.log"; say "FAILED (build; log: $dir/stage-build.log)"; exit 1; }
}
configure "$build"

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

# run_suite BUILD NAME: the suite of BUILD, every report a failure.
run_suite() {
    dir=$1 name=$2
    rm -rf "$logs"; mkdir -p "$logs"
    status=0
    ctest --test-dir "$dir" -j"$jobs" -LE binary --timeout 600 \
        --output-on-failure || status=1
    testlog=$dir/Testing/Temporary/LastTest.log
    if [ -n "$(ls "$logs")" ] || grep -Eq "$pattern" "$testlog"; then
        for f in "$logs"/*; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done
        grep -En "$pattern" "$testlog" | head -n 20
        say "FAILED on $name: sanitizer report(s) above (full output: $testlog)"
        exit 1
    fi
    [ $status = 0 ] || { say "FAILED on $name (tests)"; exit 1; }
}
run_suite "$build" "Tcl $(echo 'puts [info patchlevel]' | tclsh)"

# The same on the Tcl 8.4 host.
host84=$(sh tests/support/tcl84-host.sh amd64 2>"$build/host84.err")
case $? in
    0)  build84=$build-tcl84
        export DICT_HOST_TCLSH="$host84/bin/tclsh8.4"
        configure "$build84" -DTCL_CONFIG_SH="$host84/lib/tclConfig.sh"
        run_suite "$build84" "Tcl 8.4.20"
        also=" and on Tcl 8.4.20" ;;
    2)  say "SKIPPED the run on Tcl 8.4: $(cat "$build/host84.err")"
        also="" ;;
    *)  cat "$build/host84.err"; say "FAILED: no Tcl 8.4 host"; exit 1 ;;
esac
say "passed: no sanitizer report, every test passed$also"
