/*
 * building.cpp --
 *
 *	The subcommands that return a changed dictionary without touching a
 *	variable: merge, remove and replace.  Each changes its first argument
 *	in place when nobody else holds it and a private copy otherwise; the
 *	copy is freed again when a later step fails.  The target is converted
 *	by the first change that reaches it, and only then.
 */

#include "subcommands.h"
#include "../value/record.h"
#include "../value/refs.h"

/*
 * dict merge ?dictionary ...?: later dictionaries' entries are stored into
 * the first, so the last one holding a key decides its value.
 */
int DictMergeCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv)
{
    if (objc == 2) {
        return TCL_OK;
    }
    if (objc == 3) {
        if (EnsureDict(interp, objv[2]) != TCL_OK) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, objv[2]);
        return TCL_OK;
    }

    Unshared target = Unshared::CopyIfShared(objv[2]);
    for (int i = 3; i < objc; i++) {
        DictSearch search;
        Tcl_Obj *keyPtr, *valuePtr;
        int done;
        if (Tcl_DictObjFirst(interp, objv[i], &search, &keyPtr, &valuePtr, &done)
            != TCL_OK) {
            return TCL_ERROR;
        }
        for (; !done; Tcl_DictObjNext(&search, &keyPtr, &valuePtr, &done)) {
            if (Tcl_DictObjPut(interp, target.get(), keyPtr, valuePtr) != TCL_OK) {
                Tcl_DictObjDone(&search);
                return TCL_ERROR;
            }
        }
    }
    Tcl_SetObjResult(interp, target.HandOver());
    return TCL_OK;
}

/* dict remove dictionary ?key ...?: absent keys are no error. */
int DictRemoveCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv)
{
    Unshared target = Unshared::CopyIfShared(objv[2]);
    for (int i = 3; i < objc; i++) {
        if (Tcl_DictObjRemove(interp, target.get(), objv[i]) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    Tcl_SetObjResult(interp, target.HandOver());
    return TCL_OK;
}

/* dict replace dictionary ?key value ...?: a later pair wins. */
int DictReplaceCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv)
{
    Unshared target = Unshared::CopyIfShared(objv[2]);
    for (int i = 3; i < objc; i += 2) {
        if (Tcl_DictObjPut(interp, target.get(), objv[i], objv[i + 1]) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    Tcl_SetObjResult(interp, target.HandOver());
    return TCL_OK;
}
