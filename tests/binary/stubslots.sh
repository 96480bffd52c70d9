#!/bin/sh
# The stub-slot audit of a build tree (check-stub-slots.tcl): every
# interpreter slot that the library's sources call, read from the host
# headers the tree was built against, must be one that Tcl 8.4 had.
#
#   stubslots.sh                      the tree's library sources pass
#   stubslots.sh --refuses SOURCE...  these sources must be refused (the
#                                     audit can fail)
#
# Run through tests/harness/run.sh for the tree; the build machine's tclsh
# runs the audit.
. "$(dirname "$0")/../harness/lib.sh"
want=pass
if [ "${1:-}" = --refuses ]; then
    want=refuse; shift
    sources=$*
else
    sources=$DICT_TREE_SOURCES
fi
flags="-std=c++17 -isystem $DICT_TREE_TCL_INCLUDE_DIR -DUSE_TCL_STUBS -DUSE_INTERP_ERRORLINE -DBUILD_dict"
for d in $DICT_TREE_INCLUDE_DIRS; do flags="$flags -I$d"; done
tclsh=$(command -v tclsh8.6 || command -v tclsh)
# shellcheck disable=SC2086
"$tclsh" "$top/tests/binary/check-stub-slots.tcl" "$DICT_TREE_TCL_INCLUDE_DIR/tclDecls.h" \
    "$DICT_TREE_CXX" $flags -- $sources >"$tmp/audit" 2>&1
status=$?
indent <"$tmp/audit"
case $want:$status in
    pass:0) ok "every stub slot the sources call is one of Tcl 8.4 ($(tail -n 1 "$tmp/audit"))" ;;
    refuse:1) ok "a source calling a newer slot is refused: $(grep '^FAIL' "$tmp/audit" | head -n 1)" ;;
    *) fail "the stub-slot audit ($want expected, status $status)" ;;
esac
summary
