#!/bin/sh
# Stage: the package on a real Tcl 8.4.20 host, the interpreter it exists
# for.  The hosts are built once from the 8.4.20 source tarball
# (tests/support/tcl84-host.sh; cached under build/hosts): amd64, i386 and
# a threaded amd64 build.
#
#  1. amd64: the library and the whole CTest suite built against 8.4's own
#     tclConfig.sh and headers (build84/): script tests in tclsh8.4, C tests
#     and soaks embedding libtcl8.4, fuzz replays, binary checks;
#  2. the same library is a drop-in: it loads into tclsh8.6 too, where the
#     script suite passes with it;
#  3. the eight-thread test against the threaded 8.4 build (build84t/);
#  4. the examples, unchanged, in tclsh8.4 (stage 70 with this host);
#  5. the client kit against 8.4's headers, the client loaded beside ours in
#     tclsh8.4 (stage 60 with this host);
#  6. `cmake --install` into the host's own prefix, after which a plain
#     tclsh8.4 does `package require dict` (removed again afterwards);
#  7. i386: the script and C suites on 8.4.20 built for i386 with the i386
#     library (build84-i386/), where `long` is 32 bits and the 32-bit cases
#     of dict incr must run.
#
# Every script test file prints which host constraints it skipped; this
# stage adds them up per host and fails when a test was skipped for any
# reason but a constraint that cannot hold on that host.
#
# Without the tarball (set TCL84_SRC to it) the stage says that it was
# skipped and why, and exits 0 -- unless DICT_REQUIRE_TCL84=1 (set by CI),
# when that is a failure.  A host that does not build, a library that does
# not load, or a suite that ran nothing is a failure.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top" || exit 1
jobs=$(nproc 2>/dev/null || echo 2)
. "$top/tests/support/stagelib.sh"
stage_begin "tcl8.4"

# --- the hosts ------------------------------------------------------------
# host ARCH [threads]: sets $prefix to the host's prefix.  Without the
# source tarball (when the host script allows that) the stage ends here.
host() {
    prefix=$(sh tests/support/tcl84-host.sh "$@" 2>"$tmp/host.err")
    case $? in
        0)  ;;
        2)  echo "45-tcl8.4: SKIPPED the Tcl 8.4 stage: $(cat "$tmp/host.err")"
            exit 0 ;;
        *)  cat "$tmp/host.err"; fail "a Tcl 8.4.20 host: $*"; summary ;;
    esac
}
host amd64; h64=$prefix
host i386; h32=$prefix
host amd64 threads; hthr=$prefix
ok "Tcl 8.4.20 hosts: $h64, $h32, $hthr"
tclsh84=$h64/bin/tclsh8.4

# configure_build DIR TARGETS ARGS...: configure DIR with ARGS and build
# TARGETS ("all" for everything); log in DIR/stage-build.log.
configure_build() {
    dir=$1 targets=$2; shift 2
    mkdir -p "$dir"
    cmake -S . -B "$dir" "$@" >"$dir/stage-build.log" 2>&1 &&
        cmake --build "$dir" -j"$jobs" --target $targets >>"$dir/stage-build.log" 2>&1
}

# run_ctest NAME DIR ARGS...: ctest in DIR must pass and run at least one test.
run_ctest() {
    name=$1 dir=$2; shift 2
    if ctest --test-dir "$dir" -j"$jobs" --timeout 600 --output-on-failure "$@" >"$tmp/ctest" 2>&1 &&
       grep -q 'tests passed, 0 tests failed out of [1-9]' "$tmp/ctest"; then
        ok "$name: $(grep 'tests passed' "$tmp/ctest")"
    else
        fail "$name"
        grep -E 'Failed|FAILED|\*\*\*|tests passed|No tests' "$tmp/ctest" | head -30 | sed 's/^/     /'
    fi
}

# skips LOG ALLOWED...: the "dicttest-skips:" lines of the script tests in a
# ctest log, summed per constraint; each must be one of ALLOWED.
skips() {
    log=$1; shift
    totals=$(sed -n 's/^dicttest-skips: *//p' "$log" | tr ' ' '\n' | sed '/^$/d' |
             awk -F= '{n[$1] += $2} END {for (c in n) printf "%s=%d ", c, n[c]}')
    files=$(grep -c '^dicttest-skips:' "$log")
    bad=""
    for entry in $totals; do
        c=${entry%%=*}
        case " $* " in *" $c "*) ;; *) bad="$bad $entry" ;; esac
    done
    echo "     $files script files; skipped per constraint: ${totals:-none}"
    [ "$files" -gt 0 ] && [ -z "$bad" ] || { echo "     skipped where they should run:$bad"; return 1; }
}

# --- 1. amd64: the whole suite built against 8.4 --------------------------
b64=$top/build84
if configure_build "$b64" all -DTCL_CONFIG_SH="$h64/lib/tclConfig.sh" -DDICT_TCLSH="$tclsh84"; then
    ok "build against 8.4's tclConfig.sh and headers"
else
    tail -n 40 "$b64/stage-build.log"; fail "build against 8.4's tclConfig.sh and headers"; summary
fi
lib64=$b64/libdict8.5.3.so
run_ctest "CTest suite on Tcl 8.4 amd64" "$b64"
check "8.4 amd64 skips only 8.5+ and 32-bit cases" \
    skips "$b64/Testing/Temporary/LastTest.log" tcl85 wordSize4 long32
cat "$tmp/out"
out=$(echo 'puts "[package require dict] [info patchlevel]"' | TCLLIBPATH=$b64 "$tclsh84" 2>&1)
[ "$out" = "8.5.3 8.4.20" ] && ok "tclsh8.4 loads the library built against 8.4" ||
    { fail "tclsh8.4 loads the library built against 8.4"; echo "     $out"; }

# --- 2. the same binary serves 8.6 ----------------------------------------
dropin() {
    for t in tests/*.test; do
        env TCLLIBPATH="$b64" DICTTEST_LIB="$b64/tests/libdicttest.so" DICT_LIBRARY="$lib64" \
            DICT_SOURCE_DIR="$top" tclsh "$t" >"$tmp/dropin.out" 2>&1 ||
            { echo "$t:"; tail -20 "$tmp/dropin.out"; return 1; }
    done
}
check "the library built against 8.4 passes the script suite in tclsh8.6" dropin

# --- 3. threads, on the threaded host ---------------------------------------
bthr=$top/build84t
if configure_build "$bthr" "dict dicttest dict_threads" -DTCL_CONFIG_SH="$hthr/lib/tclConfig.sh" \
       -DDICT_TCLSH="$hthr/bin/tclsh8.4"; then
    run_ctest "eight-thread test on threaded Tcl 8.4" "$bthr" -L threads
    grep -q 'Skipped\|Not Run' "$tmp/ctest" && fail "the threads test ran (not skipped)"
else
    tail -n 40 "$bthr/stage-build.log"; fail "build against the threaded 8.4 host"
fi

# --- 4. the examples in tclsh8.4 ----------------------------------------------
check "examples, unchanged, in tclsh8.4 (stage 70 on this host)" \
    env TCLSH="$tclsh84" TCL_CONFIG_SH="$h64/lib/tclConfig.sh" \
        DICT_EXAMPLES_BUILD="$top/build84-examples" sh tests/stages/70-examples.sh
grep -E '^(ok|FAIL) ' "$tmp/out" | sed 's/^/     /'

# --- 5. the client kit against 8.4's headers -----------------------------------
check "client kit against 8.4's headers, in tclsh8.4 (stage 60 on this host)" \
    env TCLSH="$tclsh84" TCL_CONFIG_SH="$h64/lib/tclConfig.sh" \
        DICT_CLIENT_KIT_BUILD="$top/build84-client-kit" sh tests/stages/60-client-kit.sh
grep -E '^(ok|FAIL) ' "$tmp/out" | sed 's/^/     /'

# --- 6. install into the host's own prefix ----------------------------------
if cmake --install "$b64" --prefix "$h64" >"$tmp/install.log" 2>&1; then
    out=$(echo 'puts [package require dict]; puts [lindex [info loaded] 0 0]' |
          env -u TCLLIBPATH "$tclsh84" 2>&1)
    case $out in
        "8.5.3
$h64/lib/dict8.5.3/libdict8.5.3.so") ok "cmake --install into the 8.4 prefix; a plain tclsh8.4 requires dict" ;;
        *) fail "cmake --install into the 8.4 prefix; a plain tclsh8.4 requires dict"; echo "     $out" ;;
    esac
else
    cat "$tmp/install.log"; fail "cmake --install into the 8.4 prefix"
fi
# The host stays as it was built, for the next run and the other suites.
[ -f "$b64/install_manifest.txt" ] && xargs rm -f <"$b64/install_manifest.txt"
rm -rf "$h64/lib/dict8.5.3"

# --- 7. i386 ------------------------------------------------------------------
b32=$top/build84-i386
if ! why=$(sh tests/support/install-i386.sh g++-multilib libgtest-dev:i386); then
    if [ "${DICT_REQUIRE_TCL84:-0}" = 1 ]; then
        fail "i386 packages for the C tests: $why"
    else
        echo "45-tcl8.4: SKIPPED the i386 8.4 suites: $why"
    fi
elif configure_build "$b32" "dict dicttest dict_ctests" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-i386.cmake" \
       -DTCL_CONFIG_SH="$h32/lib/tclConfig.sh" -DDICT_TCLSH="$h32/bin/tclsh8.4"; then
    ok "i386 build against the i386 8.4 host"
    if readelf -h "$b32/libdict8.5.3.so" | grep -q 'Class: *ELF32' &&
       [ "$(echo 'puts $tcl_platform(wordSize)' | "$h32/bin/tclsh8.4")" = 4 ]; then
        ok "32-bit library, 32-bit host (wordSize 4)"
    else
        fail "32-bit library, 32-bit host (wordSize 4)"
    fi
    run_ctest "script and C suites on Tcl 8.4 i386" "$b32" -L 'script|c'
    check "8.4 i386 skips only 8.5+ and 64-bit cases" \
        skips "$b32/Testing/Temporary/LastTest.log" tcl85 wordSize8
    cat "$tmp/out"
else
    tail -n 40 "$b32/stage-build.log"; fail "i386 build against the i386 8.4 host"
fi

summary
