#!/bin/sh
# Stage: the threads test (tests/reliability/threads.cpp: eight threads,
# eight interpreters loading the package at once, then a mixed workload)
# under two race detectors.
#
#   1. ThreadSanitizer (gcc), with the library and the test program built
#      -fsanitize=thread.  It sees every access the package's own code
#      makes; the host's Tcl library is not instrumented, its locks are
#      seen through the interceptors.
#   2. helgrind on a plain build.  It sees every access, the host's too,
#      and so also the stores into the stub-table pointers that each
#      Dict_Init makes inside the (uninstrumented) stub library.
#
# Suppressions, each explained in its file: tests/reliability/tsan.supp
# and tests/reliability/helgrind.supp.  Before each detector is trusted, a
# canary with a known race (tests/reliability/race-canary.cpp) must fail.
#
# Environment: DICT_THREAD_ROUNDS (workload rounds per thread under
# ThreadSanitizer, default 20; helgrind runs 2).
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top" || exit 1
jobs=$(nproc 2>/dev/null || echo 2)
rounds=${DICT_THREAD_ROUNDS:-20}
say() { echo "55-threads-tsan: $*"; }

# Configure and build the threads test in build dir $1, with DICT_SANITIZE $2.
build_threads() {
    mkdir -p "$1"
    cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
        -DDICT_SANITIZE="$2" >"$1/stage.log" 2>&1 &&
    cmake --build "$1" -j"$jobs" --target dict_threads >>"$1/stage.log" 2>&1 ||
        { cat "$1/stage.log"; say "FAILED (build in $1)"; exit 1; }
}

# Run the threads test of build dir $1 under the command that follows.
run_threads() {
    dir=$1; shift
    TCLLIBPATH="$top/$dir" DICT_LIBRARY="$(ls "$top/$dir"/libdict*.so | head -n 1)" \
        "$@" "$top/$dir/tests/reliability/dict_threads"
}

# --- ThreadSanitizer -------------------------------------------------------
tsan=build-tsan
build_threads "$tsan" thread
readelf --dyn-syms -W "$(ls "$tsan"/libdict*.so | head -n 1)" | grep -q __tsan_ ||
    { say "FAILED: the library in $tsan is not instrumented"; exit 1; }

g++ -std=c++17 -g -O1 -fsanitize=thread -pthread -o "$tsan/race-canary" \
    tests/reliability/race-canary.cpp || { say "FAILED (canary build)"; exit 1; }
TSAN_OPTIONS="exitcode=66" "$tsan/race-canary" >"$tsan/canary.out" 2>&1
[ $? = 66 ] && grep -q "data race" "$tsan/canary.out" ||
    { cat "$tsan/canary.out"; say "FAILED: ThreadSanitizer missed the canary's race"; exit 1; }

export TSAN_OPTIONS="halt_on_error=1:exitcode=66:print_suppressions=1:suppressions=$top/tests/reliability/tsan.supp"
matched=0
for run in 1 2 3; do
    DICT_THREAD_ROUNDS=$rounds run_threads "$tsan" >"$tsan/threads.out" 2>&1
    status=$?
    if [ $status != 0 ] || grep -q "WARNING: ThreadSanitizer" "$tsan/threads.out"; then
        cat "$tsan/threads.out"
        say "FAILED: ThreadSanitizer run $run (status $status)"; exit 1
    fi
    n=$(sed -n 's/^ThreadSanitizer: Matched \([0-9]*\) suppressions.*/\1/p' "$tsan/threads.out")
    matched=$((matched + ${n:-0}))
done
unset TSAN_OPTIONS
say "ThreadSanitizer: 3 runs clean, $matched reports on host mutexes suppressed" \
    "($(grep '^threads:' "$tsan/threads.out"))"

# --- helgrind ----------------------------------------------------------------
command -v valgrind >/dev/null 2>&1 ||
    { say "FAILED: valgrind is not installed (tests/deps/valgrind.txt)"; exit 1; }
plain=build-threads
build_threads "$plain" ""
g++ -std=c++17 -g -O1 -pthread -o "$plain/race-canary" tests/reliability/race-canary.cpp ||
    { say "FAILED (canary build)"; exit 1; }
if valgrind --tool=helgrind --error-exitcode=66 "$plain/race-canary" \
        >"$plain/canary.out" 2>&1; then
    cat "$plain/canary.out"; say "FAILED: helgrind missed the canary's race"; exit 1
fi

for run in 1 2; do
    DICT_THREAD_ROUNDS=2 run_threads "$plain" valgrind --tool=helgrind --error-exitcode=66 \
        -v --suppressions="$top/tests/reliability/helgrind.supp" >"$plain/threads.out" 2>&1 ||
        { cat "$plain/threads.out"; say "FAILED: helgrind run $run"; exit 1; }
done
# Which suppressions the last run needed, and how often.
used=$(grep 'used_suppression:' "$plain/threads.out" |
       grep -E 'host-library-internal|stub-pointer' |
       awk '{ printf "%s%s x%s", sep, $4, $3; sep = ", " }')
say "helgrind: 2 runs clean (suppressed: ${used:-none})"
say "passed"
