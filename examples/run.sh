#!/bin/sh
# Runs an example with this checkout's dict package in a stock tclsh,
# building the library first if the build directory has none.
#
#   sh examples/run.sh                      word frequencies of the sample text
#   sh examples/run.sh wordfreq ?file? ?top?
#   sh examples/run.sh config ?file? ?section.key=value ...?
#   sh examples/run.sh csvgroup ?file? ?groupColumn? ?countColumn?
#
# Environment: DICT_BUILD_DIR (default: build/release in the checkout, the
# release preset's tree), TCLSH (default: tclsh).
#
# What building needs (tests/deps/build.txt: cmake, g++, make, Tcl and its
# development files) is installed first when the machine lacks it, as
# tests/run-all.sh does (tests/harness/install-deps.sh): as root; another
# user is told which packages are missing.  Without the shell to run the
# example in, nothing is built.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DICT_BUILD_DIR:-$top/build/release}
case $build in /*) ;; *) build=$(pwd)/$build ;; esac
tclsh=${TCLSH:-tclsh}

# built: the tree has its package index and the library it names.
built() {
    [ -f "$build/pkgIndex.tcl" ] && [ -f "$build/dict-tree.env" ] &&
        [ -f "$(sed -n "s/^DICT_LIBRARY='\(.*\)'$/\1/p" "$build/dict-tree.env")" ]
}
has_shell() { command -v "$tclsh" >/dev/null 2>&1; }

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

if ! built || { [ -z "${TCLSH:-}" ] && ! has_shell; }; then
    sh "$top/tests/harness/install-deps.sh" build >&2
fi
if ! has_shell; then
    if [ -n "${TCLSH:-}" ]; then
        echo "run.sh: TCLSH is \"$TCLSH\", which is no command: set TCLSH to the Tcl shell to run the examples in (tclsh8.6, tclsh8.4, a path)" >&2
    else
        echo "run.sh: no tclsh on PATH: install Tcl (Debian: tcl, which gives tclsh), or set TCLSH to the Tcl shell to run the examples in (TCLSH=tclsh8.4 sh examples/run.sh)" >&2
    fi
    exit 2
fi

# A new tree is configured from the release preset for the library alone
# (the test programs need more packages); an existing one keeps its
# settings.
if ! built; then
    echo "run.sh: building the library in $build" >&2
    if [ -f "$build/CMakeCache.txt" ]; then
        cmake -S "$top" -B "$build" >&2
    else
        cmake --preset release -S "$top" -B "$build" -DDICT_BUILD_TESTS=OFF -DDICT_MATRIX=OFF >&2
    fi
    cmake --build "$build" --target dict -j"$(nproc 2>/dev/null || echo 2)" >&2
fi

TCLLIBPATH=$build exec "$tclsh" "$script" "$@"
