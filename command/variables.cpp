/*
 * variables.cpp --
 *
 *	The subcommands that change the dictionary held in a variable: set,
 *	unset, append and lappend.  Each is one change inside the common
 *	read-change-write-back cycle.
 */

#include "dictInVariable.h"
#include "refs.h"
#include "subcommands.h"
#include "../value/internal.h"

/* dict set varName key ?key ...? value */
int DictSetCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv)
{
    return ChangeDictInVariable(interp, objv[2], [&](Tcl_Obj *dictPtr) {
        return Tcl_DictObjPutKeyList(interp, dictPtr, objc - 4, &objv[3], objv[objc - 1]);
    });
}

/* dict unset varName key ?key ...?: an absent last key is no error. */
int DictUnsetCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv)
{
    return ChangeDictInVariable(interp, objv[2], [&](Tcl_Obj *dictPtr) {
        return Tcl_DictObjRemoveKeyList(interp, dictPtr, objc - 3, &objv[3]);
    });
}

/*
 * dict append varName key ?value ...?: the strings are appended to the
 * stored value (a copy of it when it is held elsewhere), which is then
 * stored again in every case.
 */
int DictAppendCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv)
{
    return ChangeDictInVariable(interp, objv[2], [&](Tcl_Obj *dictPtr) {
        Tcl_Obj *storedPtr;
        if (Tcl_DictObjGet(interp, dictPtr, objv[3], &storedPtr) != TCL_OK) {
            return TCL_ERROR;
        }
        Unshared value = (storedPtr == nullptr) ? Unshared::Fresh(Tcl_NewObj())
                                                : Unshared::CopyIfShared(storedPtr);
        for (int i = 4; i < objc; i++) {
            Tcl_AppendObjToObj(value.get(), objv[i]);
        }
        /* Tcl_DictObjGet converted the dictionary, which is unshared: the
         * put cannot fail. */
        int code = Tcl_DictObjPut(interp, dictPtr, objv[3], value.HandOver());
        if (NEVER(code != TCL_OK)) {
            return TCL_ERROR;
        }
        return TCL_OK;
    });
}

/*
 * dict lappend varName key ?value ...?: the words become elements of the
 * stored list.  A list changed in place is not stored again; only the
 * dictionary's string form goes, and its epoch stays.
 */
int DictLappendCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv)
{
    return ChangeDictInVariable(interp, objv[2], [&](Tcl_Obj *dictPtr) {
        Tcl_Obj *storedPtr;
        if (Tcl_DictObjGet(interp, dictPtr, objv[3], &storedPtr) != TCL_OK) {
            return TCL_ERROR;
        }
        /* Tcl_DictObjGet converted the dictionary, which is unshared: the
         * puts cannot fail. */
        if (storedPtr == nullptr) {
            int code = Tcl_DictObjPut(interp, dictPtr, objv[3],
                                      Tcl_NewListObj(objc - 4, &objv[4]));
            if (NEVER(code != TCL_OK)) {
                return TCL_ERROR;
            }
            return TCL_OK;
        }
        Unshared list = Unshared::CopyIfShared(storedPtr);
        for (int i = 4; i < objc; i++) {
            if (Tcl_ListObjAppendElement(interp, list.get(), objv[i]) != TCL_OK) {
                return TCL_ERROR;
            }
        }
        if (!list.ownsValue()) {
            StoredValueChangedInPlace(dictPtr);
            return TCL_OK;
        }
        int code = Tcl_DictObjPut(interp, dictPtr, objv[3], list.HandOver());
        if (NEVER(code != TCL_OK)) {
            return TCL_ERROR;
        }
        return TCL_OK;
    });
}
