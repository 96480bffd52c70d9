#!/bin/sh
# tclsh under valgrind (see valgrind-run.sh); used as DICT_TCLSH by
# tests/stages/30-valgrind.sh.  DICT_HOST_TCLSH names the interpreter
# (default: tclsh on PATH); arguments are tclsh's.
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/valgrind-run.sh" "${DICT_HOST_TCLSH:-$(command -v tclsh)}" "$@"
