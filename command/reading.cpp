/*
 * reading.cpp --
 *
 *	The subcommands that read a dictionary given as a value: get, exists,
 *	keys, values, size and info.  None reads or writes a variable, and
 *	none changes the dictionary it was given.
 */

#include "glob.h"
#include "search.h"
#include "subcommands.h"
#include "../value/internal.h"

namespace {

/*
 * Append to a new list, in search order, every key (or every value) of
 * dictPtr that pattern matches; a NULL pattern matches all.  The search
 * runs to its end.
 */
int ListMatching(Tcl_Interp *interp, Tcl_Obj *dictPtr, bool keys,
                 const char *pattern, Tcl_Obj **listPtr)
{
    EntrySearch search(keys ? EntrySearch::Wanted::kKeys : EntrySearch::Wanted::kValues);
    if (search.Start(interp, dictPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_Obj *list = Tcl_NewListObj(0, nullptr);
    for (; !search.done(); search.Next()) {
        Tcl_Obj *elementPtr = keys ? search.key() : search.value();
        if (pattern == nullptr || Tcl_StringMatch(Tcl_GetString(elementPtr), pattern)) {
            Tcl_ListObjAppendElement(interp, list, elementPtr);
        }
    }
    *listPtr = list;
    return TCL_OK;
}

/*
 * dict get dictionary: every pair, in search order.  Out of line, so that
 * a lookup by key does not pay for this frame.
 */
DICT_OUT_OF_LINE int ListAllPairs(Tcl_Interp *interp, Tcl_Obj *dictPtr)
{
    EntrySearch search;
    if (search.Start(interp, dictPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_Obj *list = Tcl_NewListObj(0, nullptr);
    for (; !search.done(); search.Next()) {
        Tcl_ListObjAppendElement(interp, list, search.key());
        Tcl_ListObjAppendElement(interp, list, search.value());
    }
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

}  // namespace

/*
 * dict get dictionary ?key ...?: with no key a list of all pairs, else the
 * value at the end of the key path.  A single key needs no trace: the
 * lookup converts the dictionary itself.
 */
int DictGetCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv)
{
    if (objc == 3) {
        return ListAllPairs(interp, objv[2]);
    }
    Tcl_Obj *dictPtr = objv[2];
    if (objc > 4) {
        dictPtr = TclTraceDictPath(interp, objv[2], objc - 4, &objv[3], DICT_PATH_READ);
        if (dictPtr == nullptr) {
            return TCL_ERROR;
        }
    }
    Tcl_Obj *valuePtr;
    int code = Tcl_DictObjGet(interp, dictPtr, objv[objc - 1], &valuePtr);
    if (code != TCL_OK) {
        return code;
    }
    if (valuePtr == nullptr) {
        ReportKeyNotKnown(interp, objv[objc - 1]);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, valuePtr);
    return TCL_OK;
}

/*
 * dict exists dictionary key ?key ...?: 1 or 0.  Only a value on the way
 * that is no dictionary is an error.
 */
int DictExistsCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv)
{
    Tcl_Obj *dictPtr = TclTraceDictPath(interp, objv[2], objc - 4, &objv[3],
                                        DICT_PATH_EXISTS);
    if (dictPtr == nullptr) {
        return TCL_ERROR;
    }
    if (dictPtr == DICT_PATH_NON_EXISTENT) {
        Tcl_SetObjResult(interp, Tcl_NewBooleanObj(0));
        return TCL_OK;
    }
    Tcl_Obj *valuePtr;
    /* The trace converted what it returns, so the lookup cannot fail. */
    int code = Tcl_DictObjGet(interp, dictPtr, objv[objc - 1], &valuePtr);
    if (NEVER(code != TCL_OK)) {
        return code;
    }
    Tcl_SetObjResult(interp, Tcl_NewBooleanObj(valuePtr != nullptr));
    return TCL_OK;
}

/*
 * dict keys dictionary ?pattern?: a pattern without glob characters is
 * answered by one lookup, and the result then holds the pattern value.
 */
int DictKeysCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv)
{
    const char *pattern = (objc == 4) ? Tcl_GetString(objv[3]) : nullptr;
    if (pattern != nullptr && !HasGlobChars(pattern)) {
        Tcl_Obj *valuePtr;
        if (Tcl_DictObjGet(interp, objv[2], objv[3], &valuePtr) != TCL_OK) {
            return TCL_ERROR;
        }
        Tcl_Obj *list = Tcl_NewListObj(0, nullptr);
        if (valuePtr != nullptr) {
            Tcl_ListObjAppendElement(interp, list, objv[3]);
        }
        Tcl_SetObjResult(interp, list);
        return TCL_OK;
    }
    Tcl_Obj *list;
    if (ListMatching(interp, objv[2], true, pattern, &list) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

/* dict values dictionary ?pattern?: every value is matched, always. */
int DictValuesCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv)
{
    const char *pattern = (objc == 4) ? Tcl_GetString(objv[3]) : nullptr;
    Tcl_Obj *list;
    if (ListMatching(interp, objv[2], false, pattern, &list) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

/* dict size dictionary: the table's entry count, read without a walk. */
int DictSizeCmd(Tcl_Interp *interp, int, Tcl_Obj *const *objv)
{
    int size;
    if (Tcl_DictObjSize(interp, objv[2], &size) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewIntObj(size));
    return TCL_OK;
}

/* dict info dictionary: the interpreter's statistics of the hash table. */
int DictInfoCmd(Tcl_Interp *interp, int, Tcl_Obj *const *objv)
{
    if (EnsureDict(interp, objv[2]) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_SetResult(interp, DictTableStats(objv[2]), TCL_DYNAMIC);
    return TCL_OK;
}
