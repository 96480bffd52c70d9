#!/bin/sh
# The coverage canary: a program and a library it loads, both built with
# gcov and flush.c, must write their counters when the program ends in
# abort() or in _exit() -- as the death tests and the interpreter's panic
# do -- and when it returns; the library's names are all local but one, as
# the package's are.
. "$(dirname "$0")/../harness/lib.sh"
here=$top/tests/coverage
flags="-O0 --coverage -fprofile-update=atomic"
printf '{ global: CanaryTouch; local: *; };\n' >"$tmp/local.map"
gcc -c -fPIC -O2 -Wall -Wextra -o "$tmp/flush.o" "$here/flush.c" &&
gcc $flags -fPIC -shared -DCANARY_LIBRARY -Wl,--version-script="$tmp/local.map" \
    -o "$tmp/libcanary.so" "$here/canary.c" "$tmp/flush.o" &&
gcc $flags -Wl,--wrap=_exit -o "$tmp/canary" "$here/canary.c" "$tmp/flush.o" -ldl ||
    die "the canary builds"
for way in abort _exit return; do
    find "$tmp" -name '*.gcda' -exec rm -f {} +
    "$tmp/canary" "$tmp/libcanary.so" "$way" 2>/dev/null
    status=$?
    case $way in
        abort) [ $status -gt 128 ] || { fail "$way: the canary aborts (status $status)"; continue; } ;;
        *) [ $status = 0 ] || { fail "$way: the canary succeeds (status $status)"; continue; } ;;
    esac
    missing=""
    for part in libcanary.so canary; do
        [ -n "$(find "$tmp" -name "$part-canary.gcda")" ] || missing="$missing $part"
    done
    [ -z "$missing" ] && ok "$way: the counters of the program and of its library are written" ||
        fail "$way: no counters of$missing"
done
summary
