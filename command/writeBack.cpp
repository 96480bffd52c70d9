/*
 * writeBack.cpp --
 *
 *	Pieces of the write-back of `dict update` and `dict with` that need no
 *	template.
 */

#include "writeBack.h"

void KeepOnlyMessage(Tcl_Interp *interp)
{
    OwnedRef message = OwnedRef::Take(Tcl_GetObjResult(interp));
    Tcl_ResetResult(interp);
    Tcl_SetObjResult(interp, message.get());
}
