/*
 * entryLoop.cpp --
 *
 *	The entry loop shared by `dict for` and the script filter.
 */

#include "entryLoop.h"
#include "script.h"

int EntryLoop::Start(Tcl_Interp *interp, Tcl_Obj *namesObj, Tcl_Obj *dictObj,
                     Tcl_Obj *scriptObj)
{
    Tcl_Obj *keyVarPtr, *valueVarPtr;
    if (SplitVarNames(interp, namesObj, &keyVarPtr, &valueVarPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    keyVar_ = OwnedRef::Take(keyVarPtr);
    valueVar_ = OwnedRef::Take(valueVarPtr);
    script_ = OwnedRef::Take(scriptObj);
    return search_.Start(interp, dictObj);
}

int EntryLoop::SetVariables(Tcl_Interp *interp, int flags)
{
    /* A trace on the key variable must not free the value under us. */
    OwnedRef heldValue = OwnedRef::Take(value());
    if (Tcl_ObjSetVar2(interp, keyVar_.get(), nullptr, key(), flags) == nullptr) {
        ReportCouldNotSet(interp, "key", keyVar_.get());
        return TCL_ERROR;
    }
    if (Tcl_ObjSetVar2(interp, valueVar_.get(), nullptr, value(), flags) == nullptr) {
        ReportCouldNotSet(interp, "value", valueVar_.get());
        return TCL_ERROR;
    }
    return TCL_OK;
}
