/*
 * for.cpp --
 *
 *	dict for {keyVar valueVar} dictionary script: runs the script once for
 *	each entry, in the order of the dictionary's hash table.  The search
 *	holds the dictionary's record, so the body may unset or replace the
 *	variable the dictionary came from; changing the record itself in place
 *	stops the process at the next step.
 */

#include "entryLoop.h"
#include "script.h"
#include "subcommands.h"

int DictForCmd(Tcl_Interp *interp, int, Tcl_Obj *const *objv)
{
    EntryLoop loop;
    if (loop.Start(interp, objv[2], objv[3], objv[4]) != TCL_OK) {
        return TCL_ERROR;
    }
    int code = TCL_OK;
    for (; !loop.done(); loop.Next()) {
        code = loop.SetVariables(interp, 0);
        if (code != TCL_OK) {
            break;
        }
        code = RunScript(interp, loop.script(), "\n    (\"dict for\" body line %d)");
        LoopStep step = LoopStepFor(code);
        if (step == LoopStep::kBreak) {
            code = TCL_OK;
        }
        if (step != LoopStep::kNext) {
            break;
        }
        code = TCL_OK;
    }
    loop.EndSearch();
    if (code == TCL_OK) {
        Tcl_ResetResult(interp);
    }
    return code;
}
