#!/bin/sh
# Builds the library and the benchmarks with -O2 in build-bench and runs
# every benchmark, writing bench/results.md.
#
#   sh bench/run.sh           the full run (a few minutes)
#   sh bench/run.sh --smoke   tiny sizes, only to show that every program
#                             runs; writes build-bench-smoke/results.md
#
# DICT_BENCH_BUILD overrides the build directory.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc 2>/dev/null || echo 2)

if [ "${1:-}" = "--smoke" ]; then
    build=${DICT_BENCH_BUILD:-build-bench-smoke}
    results=$build/results.md
    flag=--smoke
else
    build=${DICT_BENCH_BUILD:-build-bench}
    results=bench/results.md
    flag=
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g -DNDEBUG" \
    -DDICT_BUILD_TESTS=OFF >"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
cmake --build "$build" -j"$jobs" --target dict dictbench benchfloor \
    >>"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
rm -f "$build.log"

exec tclsh bench/run.tcl "$build" "$results" $flag
