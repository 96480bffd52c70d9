/*
 * writeBack.h --
 *
 *	The second half of `dict update` and `dict with`: after the body, put
 *	the key variables back into the dictionary and store the dictionary
 *	into its variable again, keeping the body's result and code.
 */

#ifndef DICT_COMMAND_WRITEBACK_H
#define DICT_COMMAND_WRITEBACK_H

#include "variable.h"
#include "../value/record.h"

/* What the command-specific step of a write-back decided. */
enum class WriteBack {
    kStore,  /* the dictionary is ready: store it */
    kSkip,   /* nothing is written back; the body's result stands */
    kFail,   /* TCL_ERROR with the step's message; the body's result goes */
};

/*
 * Re-read the variable varName (no message).  When the body unset it,
 * return bodyCode with the body's result untouched.  Otherwise park the
 * body's result, convert the value, copy it if it is shared, hand it to
 * putBack(dictPtr) and store it unless putBack says otherwise.  Returns
 * bodyCode with the body's result, or TCL_ERROR with the failing step's
 * message.
 */
template <typename PutBack>
int WriteBackAfterBody(Tcl_Interp *interp, Tcl_Obj *varName, int bodyCode,
                       PutBack &&putBack)
{
    Tcl_Obj *currentPtr = Tcl_ObjGetVar2(interp, varName, nullptr, 0);
    if (currentPtr == nullptr) {
        return bodyCode;
    }
    Tcl_SavedResult saved;
    Tcl_SaveResult(interp, &saved);
    if (EnsureDict(interp, currentPtr) != TCL_OK) {
        Tcl_DiscardResult(&saved);
        return TCL_ERROR;
    }
    Unshared dict = Unshared::CopyIfShared(currentPtr);
    switch (putBack(dict.get())) {
    case WriteBack::kFail:
        Tcl_DiscardResult(&saved);
        return TCL_ERROR;
    case WriteBack::kSkip:
        Tcl_RestoreResult(interp, &saved);
        return bodyCode;
    case WriteBack::kStore:
        break;
    }
    if (StoreDictInVariable(interp, varName, dict.HandOver()) != TCL_OK) {
        Tcl_DiscardResult(&saved);
        return TCL_ERROR;
    }
    Tcl_RestoreResult(interp, &saved);
    return bodyCode;
}

/*
 * Put variable varName's value back under keyPtr in an unshared,
 * converted dictionary, or remove the key when the variable is unset.
 */
inline void PutVariableBack(Tcl_Interp *interp, Tcl_Obj *dictPtr, Tcl_Obj *keyPtr,
                            Tcl_Obj *varName)
{
    Tcl_Obj *valuePtr = Tcl_ObjGetVar2(interp, varName, nullptr, 0);
    if (valuePtr == nullptr) {
        (void) Tcl_DictObjRemove(nullptr, dictPtr, keyPtr);
    } else {
        (void) Tcl_DictObjPut(nullptr, dictPtr, keyPtr, valuePtr);
    }
}

#endif /* DICT_COMMAND_WRITEBACK_H */
