#!/bin/sh
# Runs a program under valgrind's memcheck with every error fatal: the exit
# status is 1 when memcheck reported anything, the program's own otherwise.
# Leak checking is off (Tcl keeps pooled memory until exit), child
# processes run natively.  Used by tests/stages/30-valgrind.sh, directly
# for C test programs and through valgrind-tclsh.sh for script tests.
#
# DICT_VALGRIND_OPTIONS adds options (e.g. --track-origins=yes when
# chasing an uninitialised value).
here=$(cd "$(dirname "$0")" && pwd)
supp=""
[ -f "$here/valgrind.supp" ] && supp="--suppressions=$here/valgrind.supp"
exec valgrind --tool=memcheck -q --error-exitcode=1 --leak-check=no \
    --track-origins=no --trace-children=no $supp ${DICT_VALGRIND_OPTIONS:-} "$@"
