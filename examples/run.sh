#!/bin/sh
# Runs an example with this checkout's dict package in a stock tclsh,
# building the library first if the build directory has none.
#
#   sh examples/run.sh                      word frequencies of the sample text
#   sh examples/run.sh wordfreq ?file? ?top?
#   sh examples/run.sh config ?file? ?section.key=value ...?
#   sh examples/run.sh csvgroup ?file? ?groupColumn? ?countColumn?
#
# Environment: DICT_BUILD_DIR (default: build/ in the checkout), TCLSH
# (default: tclsh).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DICT_BUILD_DIR:-$top/build}
case $build in /*) ;; *) build=$(pwd)/$build ;; esac
tclsh=${TCLSH:-tclsh}

# A new build directory is configured for the library alone (no test
# suite, which needs more packages); an existing one keeps its settings.
if [ ! -f "$build/pkgIndex.tcl" ] || ! ls "$build"/libdict*.so >/dev/null 2>&1; then
    echo "run.sh: building the library in $build" >&2
    if [ -f "$build/CMakeCache.txt" ]; then
        cmake -S "$top" -B "$build" >&2
    else
        cmake -S "$top" -B "$build" -DDICT_BUILD_TESTS=OFF >&2
    fi
    cmake --build "$build" --target dict -j"$(nproc 2>/dev/null || echo 2)" >&2
fi

example=wordfreq
if [ $# -gt 0 ]; then
    example=$1
    shift
fi
script=$top/examples/$example.tcl
if [ ! -f "$script" ]; then
    echo "run.sh: no example \"$example\" (try wordfreq, config, csvgroup)" >&2
    exit 2
fi
TCLLIBPATH=$build exec "$tclsh" "$script" "$@"
