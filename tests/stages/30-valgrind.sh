#!/bin/sh
# Stage: the CTest suite under valgrind's memcheck on a normal (not
# sanitized) build, every memcheck error fatal.  Script tests run their
# tclsh through tests/support/valgrind-tclsh.sh; C test programs run
# through tests/support/valgrind-run.sh, which CMake prefixes to every test
# command naming a built program (CMAKE_CROSSCOMPILING_EMULATOR), GoogleTest's
# test listing at build time included.
#
# Left out: the binary.* checks (they run compilers and readelf, not our
# code), the leak soaks (label soak: they measure nothing under valgrind
# and skip themselves) and GoogleTest death tests (the forked child dies by design, and
# the same cases run in the plain and the sanitizer runs).  A canary
# library with a known fault is loaded first, to prove that memcheck's
# reports fail a run at all.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top" || exit 1
build=build-valgrind
jobs=$(nproc 2>/dev/null || echo 2)
say() { echo "30-valgrind: $*"; }

command -v valgrind >/dev/null 2>&1 ||
    { say "FAILED: valgrind is not installed (tests/deps/valgrind.txt)"; exit 1; }

mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDICT_SANITIZE= \
    -DDICT_TCLSH="$top/tests/support/valgrind-tclsh.sh" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$top/tests/support/valgrind-run.sh" \
    >"$build/stage-build.log" 2>&1 &&
cmake --build "$build" -j"$jobs" >>"$build/stage-build.log" 2>&1 ||
    { tail -n 60 "$build/stage-build.log"; say "FAILED (build; log: $build/stage-build.log)"; exit 1; }

export DICT_HOST_TCLSH="$(command -v tclsh)"
export GTEST_FILTER='-*Death*'

# The canary: an invalid read must turn a clean exit into a failure.
gcc -shared -fPIC -g -O0 -o "$build/canary.so" tests/support/canary.c ||
    { say "FAILED (canary build)"; exit 1; }
echo "load $top/$build/canary.so Canary" >"$build/canary.tcl"
tests/support/valgrind-tclsh.sh "$build/canary.tcl" >/dev/null 2>&1 ||
    { say "FAILED: the canary without a fault did not pass"; exit 1; }
if DICT_CANARY=heap tests/support/valgrind-tclsh.sh "$build/canary.tcl" \
        >/dev/null 2>&1; then
    say "FAILED: the canary's invalid read went unreported"; exit 1
fi

ctest --test-dir "$build" -j"$jobs" -LE 'binary|soak' -E 'Death' --timeout 900 \
    --output-on-failure || { say "FAILED (tests; memcheck reports above)"; exit 1; }
say "passed: no memcheck error, every test passed"
