#!/bin/sh
# Checks the built library's binary interface:
#  - the dynamic symbol table defines exactly the public names;
#  - only libc is NEEDED (no libtcl, no C++ runtime);
#  - no dynamic relocation refers to one of our own names, so every call
#    between our functions is bound inside the library and cannot reach a
#    same-named function of the host.
set -u
lib=${1:-${DICT_LIBRARY:?usage: check-exports.sh [LIBRARY], by default DICT_LIBRARY}}
status=0

expected="Dict_Init
TclTraceDictPath
Tcl_DbNewDictObj
Tcl_DictObjCmd
Tcl_DictObjDone
Tcl_DictObjFirst
Tcl_DictObjGet
Tcl_DictObjNext
Tcl_DictObjPut
Tcl_DictObjPutKeyList
Tcl_DictObjRemove
Tcl_DictObjRemoveKeyList
Tcl_DictObjSize
Tcl_NewDictObj
dictStubs
tclDictType"

actual=$(nm -D --defined-only "$lib" | awk '{print $3}' | LC_ALL=C sort)
if [ "$actual" != "$(printf '%s\n' "$expected" | LC_ALL=C sort)" ]; then
    echo "FAIL: exported symbols differ from the public names:"
    printf '%s\n' "$expected" | LC_ALL=C sort > /tmp/dict-exports.$$.want
    printf '%s\n' "$actual" > /tmp/dict-exports.$$.got
    diff /tmp/dict-exports.$$.want /tmp/dict-exports.$$.got
    rm -f /tmp/dict-exports.$$.*
    status=1
else
    echo "ok: exactly $(printf '%s\n' "$actual" | wc -l) public names exported"
fi

needed=$(readelf -d "$lib" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if [ "$needed" != "libc.so.6" ]; then
    echo "FAIL: NEEDED is not just libc.so.6: $needed"
    status=1
else
    echo "ok: NEEDED $needed"
fi

names=$(printf '%s\n' "$expected" | paste -sd'|' -)
relocs=$(readelf -r -W "$lib" | grep -E "[[:space:]]($names)([@+ ]|$)")
if [ -n "$relocs" ]; then
    echo "FAIL: dynamic relocations against our own names (calls could leave the library):"
    echo "$relocs"
    status=1
else
    echo "ok: no dynamic relocation refers to our own names"
fi
exit $status
