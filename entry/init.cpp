/*
 * init.cpp --
 *
 *	The extension's entry point and its exported table.
 */

#include "dict.h"
#include "../value/internal.h"

extern "C" {

/*
 * The table that travels with package "dict" as its client data.  Filled
 * in statically; nothing writes to it at run time.  The slot order is part
 * of the binary interface.
 */
const DictStubs dictStubs = {
    TCL_STUB_MAGIC,
    nullptr,
    Tcl_DictObjPut,
    Tcl_DictObjGet,
    Tcl_DictObjRemove,
    Tcl_DictObjSize,
    Tcl_DictObjFirst,
    Tcl_DictObjNext,
    Tcl_DictObjDone,
    Tcl_DictObjPutKeyList,
    Tcl_DictObjRemoveKeyList,
    Tcl_NewDictObj,
    Tcl_DbNewDictObj,
};

/*
 * Called by `load` once in each interpreter.  Binds the stub table,
 * requires Tcl 8.4 or a later 8.x, provides the package, creates the `dict`
 * command (replacing any command of that name) and registers the value
 * type.  Composes no messages of its own: a failure leaves the stub
 * library's or the package mechanism's.
 */
int Dict_Init(Tcl_Interp *interp)
{
    if (Tcl_InitStubs(interp, "8.4", 0) == nullptr) {
        return TCL_ERROR;
    }
    /* Tcl_InitStubs has required the same version already. */
    const char *version = Tcl_PkgRequire(interp, "Tcl", "8.4", 0);
    if (NEVER(version == nullptr)) {
        return TCL_ERROR;
    }
    if (Tcl_PkgProvideEx(interp, DICT_PACKAGE_NAME, DICT_PACKAGE_VERSION,
                         const_cast<DictStubs *>(&dictStubs)) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_CreateObjCommand(interp, "dict", Tcl_DictObjCmd, nullptr, nullptr);
    Tcl_RegisterObjType(&tclDictType);
    return TCL_OK;
}

}  // extern "C"
