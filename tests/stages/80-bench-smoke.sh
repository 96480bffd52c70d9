#!/bin/sh
# Stage: the benchmarks, in their smoke mode.  `bench/run.sh --smoke` builds
# them in build-bench-smoke and runs every benchmark program on tiny sizes
# (C timings, script-level timings, memory readings, a few callgrind
# counts); this stage checks that the run succeeds and that every section
# of the report was filled from a measurement.  It asserts no timing.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top" || exit 1
. "$top/tests/support/stagelib.sh"
stage_begin "bench-smoke"
report=build-bench-smoke/results.md

check "bench/run.sh --smoke builds and runs every benchmark program" \
    env DICT_BENCH_BUILD=build-bench-smoke sh bench/run.sh --smoke

# has_row SECTION PATTERN: the report has SECTION and, below it, a table row
# matching PATTERN.
has_row() {
    awk -v section="$1" -v pattern="$2" '
        index($0, section) == 1 { inside = 1; next }
        /^## / { inside = 0 }
        inside && $0 ~ pattern { found = 1 }
        END { exit !found }' "$report"
}

check "goals table" has_row "## Goals" '^\| conversion within'
check "C interface, instruction counts" \
    has_row "## C interface: instructions" '^\| put\.existing \| 10 \| [0-9]'
check "C interface, time" has_row "## C interface: time" '^\| put\.existing \| [0-9]'
check "script level, time" has_row "## Script level: micro" '^\| get \| dict \| [0-9]'
check "script level, instruction counts" \
    has_row "## Script level: instructions" '^\| set \| [0-9]'
check "growth" has_row "## Growth" '^\| set \| [0-9]'
check "memory per entry" has_row "## Memory per entry" '^\| dict \| [0-9]'

summary
