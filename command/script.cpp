/*
 * script.cpp --
 *
 *	Running bodies and filter scripts, and the messages of loop variables.
 */

#include "script.h"

#include <stdio.h>

namespace {

/*
 * The line of the last error.  The public field is readable on every 8.x
 * host; the accessor for it only came with 8.6.
 */
int ErrorLine(Tcl_Interp *interp)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return interp->errorLine;
#pragma GCC diagnostic pop
}

}  // namespace

int RunScript(Tcl_Interp *interp, Tcl_Obj *script, const char *traceFormat)
{
    int code = Tcl_EvalObjEx(interp, script, 0);
    if (code == TCL_ERROR) {
        /* The longest format plus any int fits. */
        char line[64 + 3 * sizeof(int)];
        snprintf(line, sizeof(line), traceFormat, ErrorLine(interp));
        Tcl_AddObjErrorInfo(interp, line, -1);
    }
    return code;
}

void ReportCouldNotSet(Tcl_Interp *interp, const char *which, Tcl_Obj *varName)
{
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, "couldn't set ", which, " variable: \"",
                     Tcl_GetString(varName), "\"", static_cast<char *>(nullptr));
}

int SplitVarNames(Tcl_Interp *interp, Tcl_Obj *namesObj, Tcl_Obj **keyVarPtr,
                  Tcl_Obj **valueVarPtr)
{
    int count;
    Tcl_Obj **names;
    if (Tcl_ListObjGetElements(interp, namesObj, &count, &names) != TCL_OK) {
        return TCL_ERROR;
    }
    if (count != 2) {
        Tcl_SetObjResult(interp,
                         Tcl_NewStringObj("must have exactly two variable names", -1));
        return TCL_ERROR;
    }
    *keyVarPtr = names[0];
    *valueVarPtr = names[1];
    return TCL_OK;
}
