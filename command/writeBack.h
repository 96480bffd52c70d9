/*
 * writeBack.h --
 *
 *	The second half of `dict update` and `dict with`: after the body, put
 *	the key variables back into the dictionary and store the dictionary
 *	into its variable again, keeping the body's result and code.
 *
 *	The body's outcome is more than its result: an error also carries its
 *	errorInfo and errorCode, and `return -code ...` carries return options.
 *	Parking the result and restoring it would reset all of that, so on
 *	the way to success the write-back does not touch the interpreter's
 *	result at all: every step runs without a message first.  Only a step
 *	that fails discards the body's outcome (Tcl_ResetResult) and leaves
 *	its own message instead.
 */

#ifndef DICT_COMMAND_WRITEBACK_H
#define DICT_COMMAND_WRITEBACK_H

#include "variable.h"
#include "../value/record.h"

/* What the command-specific step of a write-back decided. */
enum class WriteBack {
    kStore,  /* the dictionary is ready: store it */
    kSkip,   /* nothing is written back; the body's outcome stands */
    kFail,   /* TCL_ERROR; the step has left its message (see FailWith) */
};

/*
 * Discard the body's outcome and let step(interp) leave its message: step
 * is the failed call, made again with the interpreter.  Returns kFail.
 */
template <typename Step>
WriteBack FailWith(Tcl_Interp *interp, Step &&step)
{
    Tcl_ResetResult(interp);
    (void) step(interp);
    return WriteBack::kFail;
}

/* After a failed write that left its message: keep only that message. */
void KeepOnlyMessage(Tcl_Interp *interp);

/*
 * Re-read the variable varName (no message).  When the body unset it,
 * return bodyCode with the body's outcome untouched.  Otherwise convert the
 * value, copy it if it is shared, hand it to putBack(dictPtr) and store it
 * unless putBack says otherwise.  Returns bodyCode with the body's outcome,
 * or TCL_ERROR with the failing step's message alone.
 */
template <typename PutBack>
int WriteBackAfterBody(Tcl_Interp *interp, Tcl_Obj *varName, int bodyCode,
                       PutBack &&putBack)
{
    Tcl_Obj *currentPtr = Tcl_ObjGetVar2(interp, varName, nullptr, 0);
    if (currentPtr == nullptr) {
        return bodyCode;
    }
    if (EnsureDict(nullptr, currentPtr) != TCL_OK) {
        FailWith(interp, [&](Tcl_Interp *ip) { return SetDictFromAny(ip, currentPtr); });
        return TCL_ERROR;
    }
    Unshared dict = Unshared::CopyIfShared(currentPtr);
    switch (putBack(dict.get())) {
    case WriteBack::kFail:
        return TCL_ERROR;
    case WriteBack::kSkip:
        return bodyCode;
    case WriteBack::kStore:
        break;
    }
    if (StoreDictInVariable(interp, varName, dict.HandOver(),
                            StoredValue::kLeaveResult) != TCL_OK) {
        KeepOnlyMessage(interp);
        return TCL_ERROR;
    }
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
