/*
 * building.cpp --
 *
 *	The subcommands that build a dictionary without touching a variable:
 *	create makes a new one from its words; merge, remove and replace
 *	return a changed one.  These three change their first argument in
 *	place when nobody else holds it and a private copy otherwise; the copy
 *	is freed again when a later step fails.  Their target is converted by
 *	the first change that reaches it, and only then.
 */

#include "refs.h"
#include "search.h"
#include "subcommands.h"
#include "../value/internal.h"

/* dict create ?key value ...?: a later pair replaces an earlier one. */
int DictCreateCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv)
{
    Unshared dict = Unshared::Fresh(Tcl_NewDictObj());
    for (int i = 2; i < objc; i += 2) {
        /* A new dictionary of our own: the put cannot fail. */
        int code = Tcl_DictObjPut(interp, dict.get(), objv[i], objv[i + 1]);
        if (NEVER(code != TCL_OK)) {
            return TCL_ERROR;
        }
    }
    Tcl_SetObjResult(interp, dict.HandOver());
    return TCL_OK;
}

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
        EntrySearch search;
        if (search.Start(interp, objv[i]) != TCL_OK) {
            return TCL_ERROR;
        }
        for (; !search.done(); search.Next()) {
            if (Tcl_DictObjPut(interp, target.get(), search.key(), search.value())
                != TCL_OK) {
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
