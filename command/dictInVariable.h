/*
 * dictInVariable.h --
 *
 *	The read-change-write-back cycle of the subcommands that change the
 *	dictionary held in a variable (set, unset, append, lappend, incr).
 */

#ifndef DICT_COMMAND_DICTINVARIABLE_H
#define DICT_COMMAND_DICTINVARIABLE_H

#include "dict.h"
#include "refs.h"

/* What StoreDictInVariable does with the interpreter's result. */
enum class StoredValue {
    kBecomesResult,  /* the value the write returned becomes the result */
    kLeaveResult,    /* the result is left as it is (unless the write fails) */
};

/*
 * Store dictPtr into the variable varName.  The variable (or nobody, if the
 * write fails) owns dictPtr afterwards.  Returns TCL_OK, or TCL_ERROR with
 * the write's message in the interpreter's result.
 */
inline int StoreDictInVariable(Tcl_Interp *interp, Tcl_Obj *varName, Tcl_Obj *dictPtr,
                               StoredValue what)
{
    /* Our own reference frees a value that a failed write did not take. */
    OwnedRef held = OwnedRef::Take(dictPtr);
    Tcl_Obj *storedPtr = Tcl_ObjSetVar2(interp, varName, nullptr, dictPtr,
                                        TCL_LEAVE_ERR_MSG);
    if (storedPtr == nullptr) {
        return TCL_ERROR;
    }
    if (what == StoredValue::kBecomesResult) {
        Tcl_SetObjResult(interp, storedPtr);
    }
    return TCL_OK;
}

/*
 * Run change(dictPtr) on the dictionary of variable varName and store the
 * result back.  The variable is read without a message: a missing one
 * counts as an empty dictionary.  A value that the variable shares with
 * others is copied first; an unshared one is changed in place.  When
 * change returns anything but TCL_OK, a working copy is freed, the variable
 * is not written and TCL_ERROR is returned with change's message.
 */
template <typename Change>
int ChangeDictInVariable(Tcl_Interp *interp, Tcl_Obj *varName, Change &&change)
{
    Tcl_Obj *currentPtr = Tcl_ObjGetVar2(interp, varName, nullptr, 0);
    Unshared dict = (currentPtr == nullptr) ? Unshared::Fresh(Tcl_NewDictObj())
                                            : Unshared::CopyIfShared(currentPtr);
    if (change(dict.get()) != TCL_OK) {
        return TCL_ERROR;
    }
    return StoreDictInVariable(interp, varName, dict.HandOver(),
                               StoredValue::kBecomesResult);
}

#endif /* DICT_COMMAND_DICTINVARIABLE_H */
