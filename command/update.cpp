/*
 * update.cpp --
 *
 *	dict update varName key varName ?key varName ...? script: maps chosen
 *	keys onto variables around a body, then writes the variables back.
 *	Only the named keys take part; other entries, including ones the body
 *	adds to the dictionary variable, are carried over as they stand.
 */

#include "refs.h"
#include "script.h"
#include "subcommands.h"
#include "writeBack.h"
#include "../value/internal.h"

namespace {

/*
 * Set (or unset, for an absent key) the variable of each pair.  Fails on
 * the first variable that refuses its value; earlier ones keep theirs.
 */
int LoadPairs(Tcl_Interp *interp, Tcl_Obj *dictPtr, int objc, Tcl_Obj *const *objv)
{
    /* Variable traces must not free the dictionary under us. */
    OwnedRef held = OwnedRef::Take(dictPtr);
    for (int i = 3; i < objc - 1; i += 2) {
        /* Converted by the caller; a trace may shimmer the value held
         * here, but its string stays a dictionary's, so this converts
         * again and cannot fail. */
        Tcl_Obj *valuePtr;
        int code = Tcl_DictObjGet(interp, dictPtr, objv[i], &valuePtr);
        if (NEVER(code != TCL_OK)) {
            return TCL_ERROR;
        }
        if (valuePtr == nullptr) {
            /* Fails when there is no such variable, which is no error here. */
            (void) Tcl_UnsetVar(interp, Tcl_GetString(objv[i + 1]), 0);
        } else if (Tcl_ObjSetVar2(interp, objv[i + 1], nullptr, valuePtr,
                                  TCL_LEAVE_ERR_MSG) == nullptr) {
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

}  // namespace

int DictUpdateCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv)
{
    Tcl_Obj *dictPtr = Tcl_ObjGetVar2(interp, objv[2], nullptr, TCL_LEAVE_ERR_MSG);
    if (dictPtr == nullptr || EnsureDict(interp, dictPtr) != TCL_OK ||
        LoadPairs(interp, dictPtr, objc, objv) != TCL_OK) {
        return TCL_ERROR;
    }

    int code = RunScript(interp, objv[objc - 1], "\n    (body of \"dict update\")");

    const KeyVariables pairs = {&objv[3], &objv[4], (objc - 4) / 2, 2};
    return WriteBackAfterBody(interp, objv[2], pairs, 0, nullptr, code);
}
