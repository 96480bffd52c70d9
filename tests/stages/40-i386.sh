#!/bin/sh
# Stage: the CTest suite on a 32-bit host, where `long` is 32 bits wide
# and the interpreter registers "wideInt".  Builds the library, the C tests
# and a small i386 host shell (tests/i386/hostshell.c) with
# cmake/toolchain-i386.cmake into build32, then runs ctest there.  The
# script tests that hold for a 32-bit `long` only (a word-size constraint
# that some test file defines) must run there, not be skipped.
#
# Installs the i386 packages when they are missing and this runs as root;
# when that cannot be done it says which suite it skipped and why, and
# exits 0.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top" || exit 1
build=build32
jobs=$(nproc 2>/dev/null || echo 2)
say() { echo "40-i386: $*"; }
skip() { say "SKIPPED the 32-bit (i386) suite: $*"; exit 0; }

why=$(sh tests/support/install-i386.sh g++-multilib tcl8.6-dev:i386 libtcl8.6:i386 \
          libgtest-dev:i386) || skip "$why"

mkdir -p "$build"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-i386.cmake" \
    >"$build/stage-build.log" 2>&1 &&
cmake --build "$build" -j"$jobs" >>"$build/stage-build.log" 2>&1 ||
    { tail -n 60 "$build/stage-build.log"; say "FAILED (build; log: $build/stage-build.log)"; exit 1; }

shell=$build/tests/i386/hostshell
lib=$(ls "$build"/libdict*.so | head -n 1)
readelf -h "$lib" | grep -q 'Class: *ELF32' || { say "FAILED: $lib is not 32-bit"; exit 1; }
size=$(echo 'puts $tcl_platform(wordSize)' | "$shell" 2>&1)
[ "$size" = 4 ] || { say "FAILED: host shell word size is '$size', not 4"; exit 1; }

status=0
ctest --test-dir "$build" -j"$jobs" --timeout 600 --output-on-failure || status=1

# The constraints that select 32-bit cases, from the host constraints of
# the script tests, such as: hostConstraint long32 [expr {$tcl_platform(wordSize) == 4}]
constraints=$(grep -ho 'hostConstraint  *[A-Za-z0-9_]*  *\[expr  *{ *$\(::\)\{0,1\}tcl_platform(wordSize) *== *4' \
    tests/support/setup.tcl | awk '{print $2}' | sort -u)
testlog=$build/Testing/Temporary/LastTest.log
if [ -z "$constraints" ]; then
    say "FAILED: no test file defines a 32-bit word-size constraint"; status=1
else
    for c in $constraints; do
        if grep -Eq "^[[:space:]]+[0-9]+[[:space:]]+$c\$" "$testlog"; then
            say "FAILED: tests constrained by $c were skipped on the 32-bit host"
            status=1
        fi
    done
fi
[ $status = 0 ] || { say "FAILED"; exit 1; }
say "passed: every test passed on the i386 host (32-bit cases: $(echo $constraints))"
