#!/bin/sh
# Stage: libFuzzer on the two fuzz targets, fuzz/roundtrip.cpp (bytes as a
# dictionary's string, converted, rendered and converted again) and
# fuzz/ops.cpp (bytes decoded into dict commands checked against a model).
#
# Builds its own tree, build-fuzz, with clang: the library instrumented for
# coverage and AddressSanitizer/UndefinedBehaviorSanitizer
# (-DDICT_SANITIZE=fuzzer-no-link,address,undefined), the targets linked
# with -fsanitize=fuzzer,address,undefined.  Then, for each target:
#
#   1. every input under fuzz/regressions/<target>/ (each once made the
#      target fail) and every seed of fuzz/corpus/<target>/ is replayed;
#   2. the target fuzzes for DICT_FUZZ_SECONDS (default 60) seconds from
#      the seeds, new inputs going to build-fuzz/corpus/<target>/.
#
# Any crash, sanitizer report, leak or failed check fails the stage.  The
# input that caused it is left in build-fuzz/artifacts/; copy it into
# fuzz/regressions/<target>/ under a name that says what it found, so that
# this stage and the CTest suite (reliability.fuzz-replay.*) replay it
# from then on.  A canary input that the roundtrip target refuses on
# purpose proves first that a failing check fails the stage.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top" || exit 1
build=build-fuzz
seconds=${DICT_FUZZ_SECONDS:-60}
jobs=$(nproc 2>/dev/null || echo 2)
say() { echo "50-fuzz: $*"; }

command -v clang++ >/dev/null 2>&1 ||
    { say "FAILED: clang++ is not installed (tests/deps/fuzzing.txt)"; exit 1; }

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DDICT_BUILD_TESTS=OFF -DDICT_FUZZ=ON \
    -DDICT_SANITIZE=fuzzer-no-link,address,undefined >"$build/stage.log" 2>&1 &&
cmake --build "$build" -j"$jobs" --target fuzz_roundtrip fuzz_ops >>"$build/stage.log" 2>&1 ||
    { cat "$build/stage.log"; say "FAILED (build)"; exit 1; }

lib=$(ls "$build"/libdict*.so | head -n 1)
for sym in __sanitizer_cov_ __asan_report __ubsan_handle; do
    readelf --dyn-syms -W "$lib" | grep -q "$sym" ||
        { say "FAILED: $lib is not instrumented ($sym missing)"; exit 1; }
done

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
artifacts=$top/$build/artifacts
rm -rf "$artifacts"; mkdir -p "$artifacts"

# The canary: the roundtrip target must fail on it, and say why.
printf canary >"$build/canary"
if DICT_FUZZ_CANARY=1 "$build/fuzz/fuzz_roundtrip" -artifact_prefix="$build/canary-" \
        "$build/canary" >"$build/canary.out" 2>&1 ||
        ! grep -q "check failed" "$build/canary.out"; then
    cat "$build/canary.out"; say "FAILED: the canary input did not fail the target"; exit 1
fi
rm -f "$build"/canary-*

summary=""
for target in roundtrip ops; do
    binary=$build/fuzz/fuzz_$target
    log=$build/fuzz-$target.log

    # 1. Regressions and seeds, each input once.
    inputs=$(find "fuzz/regressions/$target" "fuzz/corpus/$target" -type f 2>/dev/null | sort)
    if [ -n "$inputs" ]; then
        # shellcheck disable=SC2086
        "$binary" -artifact_prefix="$artifacts/$target-" $inputs >"$log" 2>&1 ||
            { tail -n 60 "$log"; say "FAILED: $target on a regression or seed input"; exit 1; }
    fi
    replayed=$(echo "$inputs" | grep -c .)

    # 2. Fuzzing for a bounded time.
    mkdir -p "$build/corpus/$target"
    "$binary" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target-" \
        "$build/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1
    status=$?
    if [ $status != 0 ]; then
        tail -n 80 "$log"
        say "FAILED: $target (status $status); input(s) in $artifacts:"
        ls -l "$artifacts"
        say "copy each into fuzz/regressions/$target/ once the fault is understood"
        exit 1
    fi
    # Coverage must come from the library too, not only from the target.
    modules=$(sed -n 's/^INFO: Loaded \([0-9]*\) modules.*/\1/p' "$log" | head -n 1)
    [ "${modules:-0}" -ge 2 ] ||
        { say "FAILED: $target saw no coverage counters of the library"; exit 1; }
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -a '^#[0-9]*[[:space:]]*DONE' "$log" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
    summary="$summary $target: $replayed inputs replayed, $runs runs in ${seconds}s, cov $cov;"
done
say "passed:$summary"
