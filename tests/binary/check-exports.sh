#!/bin/sh
# Checks the built library's binary interface.  An ELF library (Linux):
#  - the dynamic symbol table defines exactly the public names;
#  - only libc is NEEDED (no libtcl, no C++ runtime);
#  - no dynamic relocation refers to one of our own names, so every call
#    between our functions is bound inside the library and cannot reach a
#    same-named function of the host.
# A PE library (a Windows DLL):
#  - the export table holds exactly the public names;
#  - it imports from system DLLs alone (KERNEL32.dll, msvcrt.dll: no
#    tcl84.dll, no C++ or gcc runtime DLL);
#  - it imports none of our own names, so no call of ours can leave the
#    DLL for a same-named function elsewhere (PE binds the rest at link
#    time).
set -u
lib=${1:-${DICT_LIBRARY:?usage: check-exports.sh [LIBRARY], by default DICT_LIBRARY}}
. "$(dirname "$0")/pe.sh"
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

if is_pe "$lib"; then
    actual=$(pe_exports "$lib" | LC_ALL=C sort)
else
    actual=$(nm -D --defined-only "$lib" | awk '{print $3}' | LC_ALL=C sort)
fi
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

names=$(printf '%s\n' "$expected" | paste -sd'|' -)
if is_pe "$lib"; then
    dlls=$(pe_dlls "$lib" | tr '\n' ' ')
    foreign=$(pe_foreign "$lib" | tr '\n' ' ')
    if [ -z "$dlls" ] || [ -n "$foreign" ]; then
        echo "FAIL: imports from other DLLs than the system's: $foreign(all: $dlls)"
        status=1
    else
        echo "ok: imports from system DLLs alone: $dlls"
    fi
    ours=$(pe_imports "$lib" | grep -E "^($names)\$")
    if [ -n "$ours" ]; then
        echo "FAIL: imports names of our own (calls could leave the library):"
        echo "$ours"
        status=1
    else
        echo "ok: none of the $(pe_imports "$lib" | wc -l) imported names is one of ours"
    fi
    exit $status
fi

needed=$(readelf -d "$lib" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if [ "$needed" != "libc.so.6" ]; then
    echo "FAIL: NEEDED is not just libc.so.6: $needed"
    status=1
else
    echo "ok: NEEDED $needed"
fi

relocs=$(readelf -r -W "$lib" | grep -E "[[:space:]]($names)([@+ ]|$)")
if [ -n "$relocs" ]; then
    echo "FAIL: dynamic relocations against our own names (calls could leave the library):"
    echo "$relocs"
    status=1
else
    echo "ok: no dynamic relocation refers to our own names"
fi
exit $status
