#!/bin/sh
# Runs a program under valgrind's memcheck with every error fatal: the exit
# status is 1 when memcheck reported anything, the program's own otherwise.
# Leak checking is off (Tcl keeps pooled memory until exit); child
# processes run natively.
#
#   sh tests/checkers/memcheck.sh PROGRAM ARGS...
#
# DICT_VALGRIND_OPTIONS adds options (e.g. --track-origins=yes when
# chasing an uninitialised value).
exec valgrind --tool=memcheck -q --error-exitcode=1 --leak-check=no \
    --track-origins=no --trace-children=no ${DICT_VALGRIND_OPTIONS:-} "$@"
