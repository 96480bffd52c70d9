/*
 * with.cpp --
 *
 *	dict with dictVar ?key ...? script: every entry of the dictionary in a
 *	variable, or of one nested in it along a key path, becomes a variable
 *	named by its key around a body; then the variables are written back.
 *	Only the keys gathered before the body take part in the write-back.
 */

#include "refs.h"
#include "script.h"
#include "search.h"
#include "subcommands.h"
#include "writeBack.h"
#include "../value/internal.h"

namespace {

/*
 * Set a variable for every entry of targetPtr and gather the keys, in
 * search order, into keyList.  Fails on the first variable that refuses
 * its value; earlier ones keep theirs.
 */
int LoadEntries(Tcl_Interp *interp, Tcl_Obj *targetPtr, Tcl_Obj *keyList)
{
    EntrySearch search;
    if (search.Start(interp, targetPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    for (; !search.done(); search.Next()) {
        /* keyList is a new list of the caller's: the append cannot fail. */
        int code = Tcl_ListObjAppendElement(nullptr, keyList, search.key());
        if (NEVER(code != TCL_OK)) {
            return TCL_ERROR;
        }
        if (Tcl_ObjSetVar2(interp, search.key(), nullptr, search.value(),
                           TCL_LEAVE_ERR_MSG) == nullptr) {
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

}  // namespace

int DictWithCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv)
{
    const int pathLength = objc - 4;
    Tcl_Obj *const *path = &objv[3];

    Tcl_Obj *dictPtr = Tcl_ObjGetVar2(interp, objv[2], nullptr, TCL_LEAVE_ERR_MSG);
    if (dictPtr == nullptr) {
        return TCL_ERROR;
    }
    Tcl_Obj *targetPtr = dictPtr;
    if (pathLength > 0) {
        targetPtr = TclTraceDictPath(interp, dictPtr, pathLength, path, DICT_PATH_READ);
        if (targetPtr == nullptr) {
            return TCL_ERROR;
        }
    }
    OwnedRef keyList = OwnedRef::Take(Tcl_NewObj());
    {
        /* A write trace on a key variable that changes the dictionary
         * variable must change a copy, not the record being searched. */
        OwnedRef heldRoot = OwnedRef::Take(dictPtr);
        if (LoadEntries(interp, targetPtr, keyList.get()) != TCL_OK) {
            return TCL_ERROR;
        }
    }

    int code = RunScript(interp, objv[objc - 1], "\n    (body of \"dict with\")");

    /* keyList is our own list, which nothing else can reach: reading its
     * elements cannot fail. */
    int keyc;
    Tcl_Obj **keyv;
    int listCode = Tcl_ListObjGetElements(nullptr, keyList.get(), &keyc, &keyv);
    if (NEVER(listCode != TCL_OK)) {
        return TCL_ERROR;
    }
    const KeyVariables keys = {keyv, keyv, keyc, 1};
    return WriteBackAfterBody(interp, objv[2], keys, pathLength, path, code);
}
