#!/bin/sh
# The whole test suite, from a fresh checkout: installs what the machine
# lacks (as root), builds into build/, runs every CTest test, then every
# further stage in tests/stages/ (sanitizers, valgrind, the 32-bit host,
# fuzzing, the client kit, the examples).  Exits non-zero if anything fails.
#
#   sh tests/run-all.sh            everything
#   sh tests/run-all.sh --quick    the CTest suite only
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top" || exit 1
jobs=$(nproc 2>/dev/null || echo 2)

sh tests/support/install-deps.sh || exit 1

cmake -S . -B build -DDICT_BUILD_TESTS=ON >build.log 2>&1 || { cat build.log; exit 1; }
cmake --build build -j"$jobs" >>build.log 2>&1 || { cat build.log; exit 1; }
rm -f build.log

failed=""
ctest --test-dir build -j"$jobs" --output-on-failure || failed="$failed ctest"

if [ "${1:-}" != "--quick" ]; then
    for stage in tests/stages/*.sh; do
        [ -f "$stage" ] || continue
        echo "=== stage $(basename "$stage" .sh)"
        sh "$stage" || failed="$failed $(basename "$stage" .sh)"
    done
fi

if [ -n "$failed" ]; then
    echo "FAILED:$failed"
    exit 1
fi
echo "all test stages passed"
