#!/bin/sh
# Builds the library and the benchmarks (the bench preset: -O2, in
# build/bench-tcl8.6-amd64) and runs every benchmark, writing bench/results.md.
#
#   sh bench/run.sh           the full run (a few minutes)
#   sh bench/run.sh --smoke   tiny sizes, only to show that every program
#                             runs; writes build/bench-tcl8.6-amd64/smoke.md
#   sh bench/run.sh --flood   only colliding keys against ordinary keys
#                             (some seconds); writes build/bench-tcl8.6-amd64/flood.md
#                             (with --smoke: tiny sizes, flood-smoke.md)
#
# The script level runs on this tclsh and on the Tcl 8.4.20 host
# tcl8.4-amd64 of tests/hosts/hosts.cmake, which the harness provides
# (tests/hosts/provide.sh: built once from its source, cached under
# build/hosts).  When that host cannot be had here the 8.4 columns are
# skipped, and the run and its report say why -- unless DICT_REQUIRE_HOSTS
# requires it, when that is a failure.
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
build=${DICT_BENCH_BUILD:-$top/build/bench-tcl8.6-amd64}
case $smoke$flood in
    "") results=bench/results.md ;;
    --smoke) results=$build/smoke.md ;;
    --flood) results=$build/flood.md ;;
    *) results=$build/flood-smoke.md ;;
esac

mkdir -p "$build"
log=$build/bench-build.log
{ cmake --preset bench -S "$top" -B "$build" &&
  cmake --build "$build" -j"$jobs" --target dict dictbench benchfloor; } >"$log" 2>&1 ||
    { cat "$log"; exit 1; }
set -a
. "$build/dict-tree.env"
set +a

# The Tcl 8.4 host, as the harness has it (77: it cannot be had here).
DICT_BENCH_TCLSH84=
DICT_BENCH_NO84=
host84=$build/harness/hosts/tcl8.4-amd64.env
echo "== the Tcl 8.4 host (tests/hosts/provide.sh tcl8.4-amd64)"
status=0
sh tests/hosts/provide.sh "$host84" >"$build/host84.out" 2>&1 || status=$?
case $status in
    0)  DICT_BENCH_TCLSH84=$(. "$host84" && echo "$DICT_HOST_TCLSH") ;;
    77) DICT_BENCH_NO84=$(sed -n 's/^absent: //p' "$(. "$host84" && echo "$DICT_HOST_STATE")") ;;
    *)  cat "$build/host84.out" >&2
        echo "bench: no Tcl 8.4 host" >&2
        exit 1 ;;
esac
export DICT_BENCH_TCLSH84 DICT_BENCH_NO84

exec tclsh bench/run.tcl "$build" "$results" $smoke $flood
