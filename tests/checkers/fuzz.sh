#!/bin/sh
# libFuzzer on the fuzz targets of the fuzz tree (the fuzz preset: clang,
# the library instrumented for coverage, ASan and UBSan):
#
#   fuzz.sh canary    a canary input that the roundtrip target refuses on
#                     purpose fails it, saying why: a failing check counts
#   fuzz.sh TARGET    every input under fuzz/regressions/TARGET (each once
#                     made the target fail) and every seed of
#                     fuzz/corpus/TARGET replayed, then fuzzing from the
#                     seeds for DICT_FUZZ_SECONDS (default 60) seconds
#
# Any crash, sanitizer report, leak or failed check fails the test.  The
# input that caused it is left in the tree's fuzz-artifacts/; copy it into
# fuzz/regressions/TARGET/ under a name that says what it found, once the
# fault is understood, so that every run replays it from then on.
. "$(dirname "$0")/../harness/lib.sh"
bin=$DICT_TREE/tests/bin
seconds=${DICT_FUZZ_SECONDS:-60}
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
artifacts=$DICT_TREE/fuzz-artifacts
mkdir -p "$artifacts"

if [ "$1" = canary ]; then
    printf canary >"$tmp/canary"
    if DICT_FUZZ_CANARY=1 "$bin/fuzz_roundtrip" -artifact_prefix="$tmp/canary-" "$tmp/canary" \
            >"$tmp/run" 2>&1 || ! grep -q "check failed" "$tmp/run"; then
        indent <"$tmp/run"; die "the canary input fails the roundtrip target, saying why"
    fi
    ok "the canary input fails the roundtrip target: $(grep 'check failed' "$tmp/run" | head -n 1)"
    summary
fi

target=$1
binary=$bin/fuzz_$target
inputs=$(find "$top/fuzz/regressions/$target" "$top/fuzz/corpus/$target" -type f ! -name README 2>/dev/null | sort)
# shellcheck disable=SC2086
if "$binary" -artifact_prefix="$artifacts/$target-" $inputs >"$tmp/replay" 2>&1; then
    ok "$target: $(echo "$inputs" | grep -c .) regression and seed inputs replayed"
else
    tail -n 60 "$tmp/replay" | indent; die "$target on a regression or seed input"
fi

mkdir -p "$DICT_TREE/fuzz-corpus/$target"
"$binary" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" \
    "$DICT_TREE/fuzz-corpus/$target" "$top/fuzz/corpus/$target" >"$tmp/fuzz" 2>&1
status=$?
if [ $status != 0 ]; then
    tail -n 80 "$tmp/fuzz" | indent
    ls -l "$artifacts" | indent
    die "$target fuzzing (status $status); the input is in $artifacts: copy it into fuzz/regressions/$target/ once the fault is understood"
fi
# Coverage must come from the library too, not only from the target.
modules=$(sed -n 's/^INFO: Loaded \([0-9]*\) modules.*/\1/p' "$tmp/fuzz" | head -n 1)
if [ "${modules:-0}" -ge 2 ]; then
    ok "$target: the library's coverage counters are seen ($modules modules)"
else
    fail "$target: the library's coverage counters are seen (modules: ${modules:-none})"
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$tmp/fuzz")
cov=$(grep -a '^#[0-9]*[[:space:]]*DONE' "$tmp/fuzz" | sed -n 's/.* cov: \([0-9]*\).*/\1/p')
ok "$target: $runs runs in ${seconds}s, no finding (cov $cov)"
summary
