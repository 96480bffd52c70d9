/*
 * script.h --
 *
 *	What the commands that run scripts share: running a body with the
 *	command's line added to errorInfo on an error, deciding what a loop
 *	does after its body returned, and the loop variables' names and
 *	messages.
 */

#ifndef DICT_COMMAND_SCRIPT_H
#define DICT_COMMAND_SCRIPT_H

#include "dict.h"

/*
 * Run script.  On TCL_ERROR the line traceFormat is added to errorInfo;
 * a "%d" in it stands for the line of the script where the error arose.
 * Returns the script's result code, with its result in the interpreter.
 */
int RunScript(Tcl_Interp *interp, Tcl_Obj *script, const char *traceFormat);

/* What a loop over entries does once its body returned a code. */
enum class LoopStep {
    kNext,   /* TCL_OK or TCL_CONTINUE: on to the next entry */
    kBreak,  /* TCL_BREAK: stop, and the command succeeds */
    kExit,   /* anything else: stop, and the command returns the code */
};

inline LoopStep LoopStepFor(int code)
{
    switch (code) {
    case TCL_OK:
    case TCL_CONTINUE:
        return LoopStep::kNext;
    case TCL_BREAK:
        return LoopStep::kBreak;
    default:
        return LoopStep::kExit;
    }
}

/*
 * Leave in the interpreter's result the message for a loop variable that
 * refused its value: "couldn't set key variable: ..." (which is "key" or
 * "value").
 */
void ReportCouldNotSet(Tcl_Interp *interp, const char *which, Tcl_Obj *varName);

/*
 * The two variable names of `{keyVar valueVar}`, or TCL_ERROR with the
 * list error or "must have exactly two variable names".  Borrowed from
 * the list, which the caller must keep alive or take references on.
 */
int SplitVarNames(Tcl_Interp *interp, Tcl_Obj *namesObj, Tcl_Obj **keyVarPtr,
                  Tcl_Obj **valueVarPtr);

#endif /* DICT_COMMAND_SCRIPT_H */
