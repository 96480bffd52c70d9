#!/bin/sh
# Stage: line and branch coverage of the library (value/, command/, entry/),
# measured with gcov and summed up with gcovr.  All builds live under
# build-coverage/, made afresh on every run:
#
#  0. a canary: a program and a library it loads, built with gcov and
#     tests/support/coverage-flush.c, must write both their counters when
#     the program ends in abort() or in _exit() -- as the death tests do --
#     and when it returns;
#  1. amd64, Tcl 8.6: the library and every test program built with
#     --coverage -fprofile-update=atomic (the eight-thread test would
#     corrupt plain counters) at -O0, and the whole CTest suite run but the
#     checks on the binary itself.  Every binary carries coverage-flush.o,
#     and programs are linked with -Wl,--wrap=_exit, so the death tests'
#     children write their counters before they die;
#  2. the client kit: stage 60 run with compilers that add the same flags,
#     so that the stub library (Dict_InitStubs) is measured in the clients
#     it builds, its refusals included;
#  3. amd64 and i386, Tcl 8.4.20 (hosts from tests/support/tcl84-host.sh):
#     the script and C suites, where the "wideInt" type and a 32-bit `long`
#     take paths that an amd64 8.6 host never does;
#  4. gcovr reads each run; the counters of all runs are added up, and the
#     per-file table (each run's line figure beside the sum), the uncovered
#     lines and the lines with a branch never taken are printed and
#     written to tests/coverage.md.
#
# The stage fails when a build fails, a suite fails or runs nothing, a run
# leaves no counters, or a source file of the library was not measured;
# tests/coverage.md is then left as it was.  It never fails on a coverage
# figure.  Without the Tcl 8.4 source tarball or the i386 packages those
# runs are left out, and the report says so -- unless DICT_REQUIRE_TCL84=1
# (set by CI), when that is a failure.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top" || exit 1
jobs=$(nproc 2>/dev/null || echo 2)
. "$top/tests/support/stagelib.sh"
stage_begin "coverage"
cov=$top/build-coverage
report=$top/tests/coverage.md
cflags="-O0 -g -DNDEBUG -DDICT_COVERAGE_TEST --coverage -fprofile-update=atomic"
filters="--filter value/ --filter command/ --filter entry/"

gcovr=$(command -v gcovr) || { fail "gcovr is installed (tests/deps/coverage.txt)"; summary; }
# gcovr's own interpreter runs the report script.
python=$(sed -n '1s/^#! *//p' "$gcovr" | awk '{print $1}')
[ -x "$python" ] || python=python3

rm -rf "$cov"
mkdir -p "$cov"

# flush_object DIR ARCHFLAG: tests/support/coverage-flush.c, uninstrumented.
flush_object() {
    mkdir -p "$1"
    gcc $2 -c -fPIC -O2 -Wall -Wextra -o "$1/coverage-flush.o" tests/support/coverage-flush.c
}

# --- 0. the canary --------------------------------------------------------
canary() {
    dir=$cov/canary
    flush_object "$dir" "" &&
    gcc -O0 --coverage -fprofile-update=atomic -fPIC -shared -DCANARY_LIBRARY \
        -Wl,--version-script="$dir/local.map" -o "$dir/libcanary.so" \
        tests/support/coverage-canary.c "$dir/coverage-flush.o" 2>&1 &&
    gcc -O0 --coverage -fprofile-update=atomic -Wl,--wrap=_exit -o "$dir/canary" \
        tests/support/coverage-canary.c "$dir/coverage-flush.o" -ldl 2>&1 || return 1
    for way in abort _exit return; do
        find "$dir" -name '*.gcda' -exec rm -f {} +
        "$dir/canary" "$dir/libcanary.so" "$way" 2>/dev/null
        status=$?
        case $way in
            abort) [ $status -gt 128 ] || { echo "$way: the canary did not abort ($status)"; return 1; } ;;
            *) [ $status = 0 ] || { echo "$way: the canary failed ($status)"; return 1; } ;;
        esac
        for part in libcanary.so canary; do
            [ -n "$(find "$dir" -name "$part-coverage-canary.gcda")" ] ||
                { echo "$way: no counters of $part"; return 1; }
        done
    done
}
mkdir -p "$cov/canary"
printf '{ global: CanaryTouch; local: *; };\n' >"$cov/canary/local.map"
check "counters are written on abort, on _exit and on return, also of a library whose names are local" canary
[ "$failed" = 0 ] || summary

# --- the measured builds --------------------------------------------------
# measure NAME LABEL TARGETS ARCHFLAG CTEST-ARGS -- CMAKE-ARGS...: build
# build-coverage/NAME with gcov, run ctest there (it must pass and run at
# least one test) and read its counters into NAME.json.
runs=""
measure() {
    name=$1 label=$2 targets=$3 arch=$4 ctestargs=$5; shift 6
    dir=$cov/$name
    link="$arch --coverage $dir/coverage-flush.o"
    if ! { flush_object "$dir" "$arch" >"$dir.build.log" 2>&1 &&
           cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Coverage \
               -DCMAKE_C_FLAGS="$arch $cflags" -DCMAKE_CXX_FLAGS="$arch $cflags" \
               -DCMAKE_EXE_LINKER_FLAGS="$link -Wl,--wrap=_exit" \
               -DCMAKE_SHARED_LINKER_FLAGS="$link" -DCMAKE_MODULE_LINKER_FLAGS="$link" \
               "$@" >>"$dir.build.log" 2>&1 &&
           cmake --build "$dir" -j"$jobs" --target $targets >>"$dir.build.log" 2>&1; }; then
        tail -n 40 "$dir.build.log"; fail "$label: build with gcov"; return
    fi
    ok "$label: build with gcov"
    if ctest --test-dir "$dir" -j"$jobs" --timeout 600 --output-on-failure $ctestargs \
            >"$dir.ctest.log" 2>&1 &&
       grep -q 'tests passed, 0 tests failed out of [1-9]' "$dir.ctest.log"; then
        ok "$label: $(grep 'tests passed' "$dir.ctest.log")"
    else
        fail "$label: CTest suite"
        grep -E 'Failed|FAILED|\*\*\*|tests passed|No tests' "$dir.ctest.log" | head -30 | sed 's/^/     /'
        return
    fi
    read_counters "$name" "$label"
}

# read_counters NAME LABEL: gcovr over build-coverage/NAME into NAME.json.
read_counters() {
    if [ -z "$(find "$cov/$1" -path '*/dict.dir/*' -name '*.gcda')" ] &&
       [ -z "$(find "$cov/$1" -path '*/dictstub.dir/*' -name '*.gcda')" ]; then
        fail "$2: the library's counters were written"; return
    fi
    if "$gcovr" -r "$top" -j "$jobs" $filters --exclude-unreachable-branches \
            --json "$cov/$1.json" "$cov/$1" >"$cov/$1.gcovr.log" 2>&1; then
        ok "$2: counters read"
        runs="$runs $1"
    else
        cat "$cov/$1.gcovr.log"; fail "$2: counters read by gcovr"
    fi
}

# --- 1. amd64, Tcl 8.6: the whole suite -------------------------------------
measure amd64-8.6 "amd64, Tcl 8.6" all "" "-LE binary" --

# --- 2. the client kit --------------------------------------------------------
# Stage 60 calls cc itself too; compilers early in PATH add the flags to
# every compile and link it makes.  The gcov runtime's names stay out of
# the clients' exports, which that stage checks.
client_kit() {
    bin=$cov/client-kit-bin
    mkdir -p "$bin"
    for c in cc c++ gcc g++; do
        real=$(command -v "$c") || continue
        printf '#!/bin/sh\nexec %s "$@" %s -Wl,--exclude-libs,libgcov.a\n' "$real" "$cflags" >"$bin/$c"
        chmod +x "$bin/$c"
    done
    env PATH="$bin:$PATH" DICT_CLIENT_KIT_BUILD="$cov/client-kit" \
        sh tests/stages/60-client-kit.sh >"$cov/client-kit.log" 2>&1
    status=$?
    if [ $status = 0 ] && grep -q '^client kit: [1-9][0-9]* passed, 0 failed$' "$cov/client-kit.log"; then
        ok "client kit (stage 60) with gcov: $(tail -n 1 "$cov/client-kit.log")"
    else
        fail "client kit (stage 60) with gcov"
        grep -E '^FAIL|passed' "$cov/client-kit.log" | sed 's/^/     /'
        return
    fi
    if [ -z "$(find "$cov/client-kit" -name 'stubLib.c.gcda')" ]; then
        fail "client kit: the stub library's counters were written"; return
    fi
    read_counters client-kit "client kit"
}
client_kit

# --- 3. Tcl 8.4: amd64 and i386 -----------------------------------------------
missing84=""
left_out() {  # WHAT WHY
    if [ "${DICT_REQUIRE_TCL84:-0}" = 1 ]; then
        fail "$1 (required here): $2"
    else
        echo "75-coverage: SKIPPED $1: $2"
        missing84="$missing84 $1 ($2);"
    fi
}
h64=$(sh tests/support/tcl84-host.sh amd64 2>"$cov/host.err")
s64=$?
h32=$(sh tests/support/tcl84-host.sh i386 2>>"$cov/host.err")
s32=$?
if [ $s64 = 2 ] || [ $s32 = 2 ]; then
    left_out "the Tcl 8.4 runs" "$(head -n 1 "$cov/host.err")"
elif [ $s64 != 0 ] || [ $s32 != 0 ]; then
    cat "$cov/host.err"; fail "build the Tcl 8.4.20 hosts"
else
    measure amd64-8.4 "amd64, Tcl 8.4" "dict dicttest dict_ctests" "" "-L script|c" -- \
        -DTCL_CONFIG_SH="$h64/lib/tclConfig.sh" -DDICT_TCLSH="$h64/bin/tclsh8.4"
    if why=$(sh tests/support/install-i386.sh g++-multilib libgtest-dev:i386); then
        measure i386-8.4 "i386, Tcl 8.4" "dict dicttest dict_ctests" -m32 "-L script|c" -- \
            -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-i386.cmake" \
            -DTCL_CONFIG_SH="$h32/lib/tclConfig.sh" -DDICT_TCLSH="$h32/bin/tclsh8.4"
    else
        left_out "the i386 run" "$why"
    fi
fi

# --- 4. the report --------------------------------------------------------------
if [ -z "$runs" ]; then
    fail "no run was measured"; summary
fi
tracefiles=""
runargs=""
set --
for r in $runs; do
    tracefiles="$tracefiles --add-tracefile $cov/$r.json"
    runargs="$runargs --run=$r=$cov/$r.json"
    case $r in
        amd64-8.6) what="the CTest suite on this machine's Tcl 8.6, but for the checks on the binary" ;;
        client-kit) what="stage 60, its library, stub library and clients built with gcov" ;;
        amd64-8.4) what="the script and C suites on a Tcl 8.4.20 host" ;;
        i386-8.4) what="the script and C suites on a Tcl 8.4.20 host built for i386 (32-bit \`long\`)" ;;
    esac
    set -- "$@" --header "- \`$r\`: $what"
done
[ -n "$missing84" ] && set -- "$@" --header "- left out:$missing84"
if ! "$gcovr" -r "$top" $tracefiles --json "$cov/merged.json" >"$cov/merge.log" 2>&1; then
    cat "$cov/merge.log"; fail "counters of all runs added up"; summary
fi
expect=""
for f in value/*.cpp command/*.cpp entry/*.cpp entry/*.c; do
    [ -f "$f" ] && expect="$expect --expect=$f"
done
gccv=$(gcc -dumpfullversion 2>/dev/null || gcc -dumpversion)
gcovrv=$("$gcovr" --version | sed -n '1s/^gcovr *//p')
# shellcheck disable=SC2086
if "$python" tests/support/coverage-report.py --merged "$cov/merged.json" $runargs $expect \
        --header "Generated by \`tests/stages/75-coverage.sh\`; do not edit by hand." \
        --header "" \
        --header "Counters of gcc $gccv (\`--coverage -fprofile-update=atomic\`, \`-O0\`), read by gcovr $gcovrv; unreachable branches are left out.  The counters of all runs are added up, and each run's line figure stands beside the sum:" \
        --header "" "$@" \
        --markdown "$cov/coverage.md" >"$cov/report.txt" 2>&1; then
    cat "$cov/report.txt"
    if [ "$failed" = 0 ]; then
        cp "$cov/coverage.md" "$report"
        ok "coverage report (tests/coverage.md)"
    else
        # Figures of an incomplete measurement do not replace the last ones.
        ok "coverage report (build-coverage/coverage.md; tests/coverage.md left as it was)"
    fi
else
    cat "$cov/report.txt"
    fail "coverage report: every source file of the library measured"
fi

summary
