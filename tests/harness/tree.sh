#!/bin/sh
# The fixture trees/VARIANT-HOST: configures a build tree from a preset for
# a host and builds it, so that the rows of the matrix can run in it.
#
#   sh tests/harness/tree.sh PRESET DIR HOST VARIANT TOOLCHAIN [TARGET...]
#
# TOOLCHAIN is the host's CMake toolchain file, or empty.  Run through
# run.sh for HOST, whose facts it takes: the tree is built against the
# host's tclConfig.sh (and, for a host whose entry names STUBS, against
# that other host's stub library).  An existing tree is reconfigured and
# built again (only what changed is rebuilt).  After the build no test has
# run in it (run.sh lists each that does in DIR/tests-ran), and a coverage
# tree's counters are zeroed.  The log is DIR/tree.log; its tail is shown
# on failure.
. "$(dirname "$0")/lib.sh"
preset=$1 dir=$2 host=$3 variant=$4 toolchain=$5
shift 5

targets=$*
configure_args="-DDICT_HOST=$host -DDICT_VARIANT=$variant -DDICT_MATRIX=OFF -DTCL_CONFIG_SH=$DICT_HOST_CONFIG"
[ -n "$toolchain" ] && configure_args="$configure_args -DCMAKE_TOOLCHAIN_FILE=$toolchain"
# A host whose own stub library will not do links another host's (STUBS;
# run.sh has made sure that host is here).
[ -n "${DICT_HOST_STUBS:-}" ] &&
    configure_args="$configure_args -DTCL_STUB_CONFIG_SH=$DICT_HOST_STUBS_CONFIG"

mkdir -p "$dir"
log=$dir/tree.log
say "cmake --preset $preset -B $dir $configure_args"
# shellcheck disable=SC2086
if ! cmake --preset "$preset" -S "$top" -B "$dir" $configure_args >"$log" 2>&1; then
    tail -n 40 "$log"; die "configure $dir (log: $log)"
fi
build_args=""
[ -n "$targets" ] && build_args="--target $targets"
# shellcheck disable=SC2086
if ! cmake --build "$dir" -j"$jobs" $build_args >>"$log" 2>&1; then
    tail -n 60 "$log"; die "build $dir (log: $log)"
fi
rm -f "$dir/tests-ran"
grep -q '^DICT_COVERAGE:BOOL=ON' "$dir/CMakeCache.txt" &&
    find "$dir" -name '*.gcda' -exec rm -f {} +
say "built $dir"
