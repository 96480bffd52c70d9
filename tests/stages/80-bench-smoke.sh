#!/bin/sh
# Smoke stage of the benchmarks: builds them in build-bench-smoke and runs
# every benchmark program on tiny sizes (the C timings, the script-level
# timings, the memory readings and a few callgrind counts), only to show
# that they run and that the report is written.  Measures nothing and
# asserts no timing.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top" || exit 1
log=build-bench-smoke.out
if DICT_BENCH_BUILD=build-bench-smoke sh bench/run.sh --smoke >"$log" 2>&1 &&
   grep -q '^## Goals' build-bench-smoke/results.md &&
   grep -q '^## Memory per entry' build-bench-smoke/results.md; then
    rm -f "$log"
    echo "bench smoke: every benchmark program ran; report in build-bench-smoke/results.md"
    exit 0
fi
tail -40 "$log"
echo "bench smoke: FAILED (full output in $log)"
exit 1
