#!/bin/sh
# Builds the library and the benchmarks with -O2 in build-bench and runs
# every benchmark, writing bench/results.md.
#
#   sh bench/run.sh           the full run (a few minutes)
#   sh bench/run.sh --smoke   tiny sizes, only to show that every program
#                             runs; writes build-bench-smoke/results.md
#   sh bench/run.sh --flood   only colliding keys against ordinary keys
#                             (some seconds); writes build-bench/flood.md
#                             (with --smoke: tiny sizes, in build-bench-smoke)
#
# The script level runs on this tclsh and on a Tcl 8.4.20 host, which
# tests/support/tcl84-host.sh builds from its source once (cached under
# build/hosts).  Without that source the 8.4 columns are skipped, and the
# run and its report say so.
#
# DICT_BENCH_BUILD overrides the build directory.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc 2>/dev/null || echo 2)

smoke=
flood=
for arg in "$@"; do
    case $arg in
        --smoke) smoke=--smoke ;;
        --flood) flood=--flood ;;
        *) echo "usage: sh bench/run.sh ?--smoke? ?--flood?" >&2; exit 2 ;;
    esac
done
if [ -n "$smoke" ]; then
    build=${DICT_BENCH_BUILD:-build-bench-smoke}
    results=$build/results.md
else
    build=${DICT_BENCH_BUILD:-build-bench}
    results=bench/results.md
fi
if [ -n "$flood" ]; then
    results=$build/flood.md
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g -DNDEBUG" \
    -DDICT_BUILD_TESTS=OFF >"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
cmake --build "$build" -j"$jobs" --target dict dictbench benchfloor \
    >>"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
rm -f "$build.log"

# The Tcl 8.4 host.  The helper exits 2 when there is no source to build
# it from: the run goes on without it, and run.tcl says why.
DICT_BENCH_TCLSH84=
DICT_BENCH_NO84=
status=0
echo "== the Tcl 8.4 host (tests/support/tcl84-host.sh amd64, built once)"
prefix=$(sh tests/support/tcl84-host.sh amd64 2>"$build.host84") || status=$?
case $status in
    0)  DICT_BENCH_TCLSH84=$prefix/bin/tclsh8.4 ;;
    2)  DICT_BENCH_NO84=$(tr '\n' ' ' <"$build.host84" | sed 's/ *$//') ;;
    *)  cat "$build.host84" >&2
        echo "bench: no Tcl 8.4 host" >&2
        exit 1 ;;
esac
rm -f "$build.host84"
export DICT_BENCH_TCLSH84 DICT_BENCH_NO84

exec tclsh bench/run.tcl "$build" "$results" $smoke $flood
