/*
 * entryLoop.cpp --
 *
 *	The entry loop shared by `dict for` and the script filter.
 */

#include <assert.h>

#include "entryLoop.h"
#include "script.h"

int EntryLoop::Start(Tcl_Interp *interp, Tcl_Obj *namesObj, Tcl_Obj *scriptObj,
                     Tcl_Obj *dictObj)
{
    assert(!started_);
    Tcl_Obj *keyVarPtr, *valueVarPtr;
    if (SplitVarNames(interp, namesObj, &keyVarPtr, &valueVarPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    keyVar_ = OwnedRef::Take(keyVarPtr);
    valueVar_ = OwnedRef::Take(valueVarPtr);
    script_ = OwnedRef::Take(scriptObj);
    if (Tcl_DictObjFirst(interp, dictObj, &search_, &key_, &value_, &done_) != TCL_OK) {
        return TCL_ERROR;
    }
    started_ = true;
    return TCL_OK;
}

int EntryLoop::SetVariables(Tcl_Interp *interp, int flags)
{
    /* A trace on the key variable must not free the value under us. */
    OwnedRef heldValue = OwnedRef::Take(value_);
    if (Tcl_ObjSetVar2(interp, keyVar_.get(), nullptr, key_, flags) == nullptr) {
        CouldNotSet(interp, "key", keyVar_.get());
        return TCL_ERROR;
    }
    if (Tcl_ObjSetVar2(interp, valueVar_.get(), nullptr, value_, flags) == nullptr) {
        CouldNotSet(interp, "value", valueVar_.get());
        return TCL_ERROR;
    }
    return TCL_OK;
}
