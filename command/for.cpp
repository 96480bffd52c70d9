/*
 * for.cpp --
 *
 *	dict for {keyVar valueVar} dictionary script: runs the script once for
 *	each entry, in the order of the dictionary's hash table.  The search
 *	holds the dictionary's record, so the body may unset or replace the
 *	variable the dictionary came from; changing the record itself in place
 *	stops the process at the next step.
 */

#include "script.h"
#include "subcommands.h"
#include "../value/refs.h"

namespace {

/*
 * Set both loop variables for one entry.  The value is held while the key
 * is written, in case a trace on the key variable lets go of it.
 */
int SetLoopVariables(Tcl_Interp *interp, Tcl_Obj *keyVar, Tcl_Obj *valueVar,
                     Tcl_Obj *keyPtr, Tcl_Obj *valuePtr)
{
    {
        OwnedRef heldValue = OwnedRef::Take(valuePtr);
        if (Tcl_ObjSetVar2(interp, keyVar, nullptr, keyPtr, 0) == nullptr) {
            CouldNotSet(interp, "key", keyVar);
            return TCL_ERROR;
        }
    }
    if (Tcl_ObjSetVar2(interp, valueVar, nullptr, valuePtr, 0) == nullptr) {
        CouldNotSet(interp, "value", valueVar);
        return TCL_ERROR;
    }
    return TCL_OK;
}

}  // namespace

int DictForCmd(Tcl_Interp *interp, int, Tcl_Obj *const *objv)
{
    Tcl_Obj *keyVarPtr, *valueVarPtr;
    if (SplitVarNames(interp, objv[2], &keyVarPtr, &valueVarPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    /* The body may change the list in word 2, or the body value itself. */
    OwnedRef keyVar = OwnedRef::Take(keyVarPtr);
    OwnedRef valueVar = OwnedRef::Take(valueVarPtr);
    OwnedRef body = OwnedRef::Take(objv[4]);

    DictSearch search;
    Tcl_Obj *keyPtr, *valuePtr;
    int done;
    if (Tcl_DictObjFirst(interp, objv[3], &search, &keyPtr, &valuePtr, &done) != TCL_OK) {
        return TCL_ERROR;
    }

    int code = TCL_OK;
    while (!done) {
        code = SetLoopVariables(interp, keyVar.get(), valueVar.get(), keyPtr, valuePtr);
        if (code != TCL_OK) {
            break;
        }
        code = RunScript(interp, body.get(), "\n    (\"dict for\" body line %d)");
        LoopStep step = LoopStepFor(code);
        if (step != LoopStep::kNext) {
            if (step == LoopStep::kBreak) {
                code = TCL_OK;
            }
            break;
        }
        code = TCL_OK;
        Tcl_DictObjNext(&search, &keyPtr, &valuePtr, &done);
    }

    keyVar.Drop();
    valueVar.Drop();
    body.Drop();
    Tcl_DictObjDone(&search);
    if (code == TCL_OK) {
        Tcl_ResetResult(interp);
    }
    return code;
}
