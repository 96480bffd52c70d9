/*
 * subcommands.h --
 *
 *	The handlers behind the words of the `dict` command.  Each takes the
 *	interpreter and the whole command (objv[0] is `dict`, objv[1] the
 *	subcommand word, arguments from objv[2]) and returns a result code.
 *	The dispatcher has already checked the word count against the
 *	handler's row of its table.
 */

#ifndef DICT_COMMAND_SUBCOMMANDS_H
#define DICT_COMMAND_SUBCOMMANDS_H

#include "dict.h"

using SubcommandProc = int (*)(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);

/* reading.cpp */
int DictGetCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);
int DictExistsCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);
int DictKeysCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);
int DictValuesCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);
int DictSizeCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);
int DictInfoCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);

/* building.cpp */
int DictCreateCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);
int DictMergeCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);
int DictRemoveCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);
int DictReplaceCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);

/* variables.cpp */
int DictSetCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);
int DictUnsetCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);
int DictAppendCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);
int DictLappendCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);

/* incr.cpp, for.cpp, filter.cpp, update.cpp, with.cpp */
int DictIncrCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);
int DictForCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);
int DictFilterCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);
int DictUpdateCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);
int DictWithCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv);

#endif /* DICT_COMMAND_SUBCOMMANDS_H */
