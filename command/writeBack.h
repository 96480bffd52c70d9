/*
 * writeBack.h --
 *
 *	The second half of `dict update` and `dict with`: after the body, put
 *	the key variables back into the dictionary (or into the dictionary
 *	nested in it along a key path) and store the dictionary into its
 *	variable again, keeping the body's outcome.
 */

#ifndef DICT_COMMAND_WRITEBACK_H
#define DICT_COMMAND_WRITEBACK_H

#include "dict.h"

/*
 * The keys that take part in a write-back and the variables that stand
 * for them: key i is keys[i * stride], its variable names[i * stride].
 */
struct KeyVariables {
    Tcl_Obj *const *keys;
    Tcl_Obj *const *names;
    int count;
    int stride;

    Tcl_Obj *Key(int i) const { return keys[i * stride]; }
    Tcl_Obj *Name(int i) const { return names[i * stride]; }
};

/*
 * Put each key variable's value back under its key (remove the key for an
 * unset variable) in the dictionary of variable dictVar, or in the
 * dictionary at the end of path (pathLength keys) inside it, and store
 * the dictionary into dictVar.
 *
 * When the body unset dictVar, or removed a key of the path, nothing is
 * written back.  Returns bodyCode with the body's outcome untouched, or
 * TCL_ERROR with the failing step's message alone.
 */
int WriteBackAfterBody(Tcl_Interp *interp, Tcl_Obj *dictVar, const KeyVariables &vars,
                       int pathLength, Tcl_Obj *const *path, int bodyCode);

#endif /* DICT_COMMAND_WRITEBACK_H */
