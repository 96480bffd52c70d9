/*
 * dicttest.cpp --
 *
 *	A test-only extension that lets script tests look inside values:
 *	whether a value carries the package's own dictionary type, its epoch,
 *	whether it has a string form; and set a record's epoch.  Loaded after package dict; it reaches
 *	the package only through the table that `package require` hands out.
 *	On Windows it also tells the soak the process's resident set.
 */

#include <stdio.h>
#include <string.h>

#include "dict.h"
#include "../../value/record.h"
#include "../embed/workingSet.h"

namespace {

const Tcl_ObjType *ourType = nullptr;

/* dicttest::type value: "dict" for our type, else the type's name or "none". */
int TypeCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "value");
        return TCL_ERROR;
    }
    const Tcl_ObjType *typePtr = objv[1]->typePtr;
    const char *name = (typePtr == ourType) ? "dict"
                       : (typePtr == nullptr) ? "none"
                       : (strcmp(typePtr->name, "dict") == 0) ? "hostdict"
                                                               : typePtr->name;
    Tcl_SetObjResult(interp, Tcl_NewStringObj(name, -1));
    return TCL_OK;
}

/* dicttest::epoch value: the epoch of a value that is our dictionary. */
int EpochCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2 || objv[1]->typePtr != ourType) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("usage: dicttest::epoch dictValue", -1));
        return TCL_ERROR;
    }
    Dict *dict = static_cast<Dict *>(objv[1]->internalRep.otherValuePtr);
    Tcl_SetObjResult(interp, Tcl_NewIntObj(dict->epoch));
    return TCL_OK;
}

/*
 * dicttest::setepoch value epoch: set the epoch of the record behind a
 * value of our dictionary type, so that a test can stand just before the
 * end of the count without making that many changes.  Nothing else of the
 * record changes; returns the epoch it had.
 */
int SetEpochCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    int epoch;
    if (objc != 3 || objv[1]->typePtr != ourType ||
        Tcl_GetIntFromObj(nullptr, objv[2], &epoch) != TCL_OK) {
        Tcl_SetObjResult(interp,
                         Tcl_NewStringObj("usage: dicttest::setepoch dictValue epoch", -1));
        return TCL_ERROR;
    }
    Dict *dict = static_cast<Dict *>(objv[1]->internalRep.otherValuePtr);
    Tcl_SetObjResult(interp, Tcl_NewIntObj(dict->epoch));
    dict->epoch = epoch;
    return TCL_OK;
}

/* dicttest::hasstring value: 1 when the value has a string form now. */
int HasStringCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "value");
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewBooleanObj(objv[1]->bytes != nullptr));
    return TCL_OK;
}

/* dicttest::varinfo varName: "type epoch hasString refCount" of a variable's value. */
int VarInfoCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "varName");
        return TCL_ERROR;
    }
    Tcl_Obj *valuePtr = Tcl_ObjGetVar2(interp, objv[1], nullptr, TCL_LEAVE_ERR_MSG);
    if (valuePtr == nullptr) {
        return TCL_ERROR;
    }
    bool ours = valuePtr->typePtr == ourType;
    Tcl_Obj *list = Tcl_NewListObj(0, nullptr);
    Tcl_ListObjAppendElement(interp, list, Tcl_NewStringObj(ours ? "dict" : "other", -1));
    Tcl_ListObjAppendElement(interp, list, Tcl_NewIntObj(
        ours ? static_cast<Dict *>(valuePtr->internalRep.otherValuePtr)->epoch : -1));
    Tcl_ListObjAppendElement(interp, list, Tcl_NewBooleanObj(valuePtr->bytes != nullptr));
    Tcl_ListObjAppendElement(interp, list, Tcl_NewIntObj(valuePtr->refCount));
    Tcl_SetObjResult(interp, list);
    return TCL_OK;
}

}  // namespace

namespace {

/*
 * dicttest::addr value: the address of the value object itself, so that a
 * test can tell whether two words name one and the same object.  Borrows
 * the value; holds nothing.
 */
int AddrCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "value");
        return TCL_ERROR;
    }
    char buf[32];
    snprintf(buf, sizeof buf, "%p", static_cast<void *>(objv[1]));
    Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
    return TCL_OK;
}

/*
 * dicttest::holders value: the holder count of the record behind a value of
 * our dictionary type (1 when no search is open on it).  Borrows the value.
 */
int HoldersCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2 || objv[1]->typePtr != ourType) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("usage: dicttest::holders dictValue", -1));
        return TCL_ERROR;
    }
    Dict *dict = static_cast<Dict *>(objv[1]->internalRep.otherValuePtr);
    Tcl_SetObjResult(interp, Tcl_NewIntObj(dict->refCount));
    return TCL_OK;
}

#ifdef _WIN32
/*
 * dicttest::workingset: the process's resident set in kB (Windows, where
 * no /proc tells it to a script).
 */
int WorkingSetCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    long kb = WorkingSetKB();
    if (objc != 1 || kb < 0) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(
            objc != 1 ? "usage: dicttest::workingset" : "cannot read the working set", -1));
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewLongObj(kb));
    return TCL_OK;
}
#endif

}  // namespace

extern "C" __attribute__((visibility("default"))) int Dicttest_Init(Tcl_Interp *interp)
{
    if (Tcl_InitStubs(interp, "8.4", 0) == nullptr) {
        return TCL_ERROR;
    }
    void *clientData = nullptr;
    if (Tcl_PkgRequireEx(interp, "dict", DICT_PACKAGE_VERSION, 1, &clientData) == nullptr) {
        return TCL_ERROR;
    }
    const DictStubs *stubs = static_cast<const DictStubs *>(clientData);
    Tcl_Obj *probe = stubs->tcl_NewDictObj();
    ourType = probe->typePtr;
    Tcl_DecrRefCount(probe);  /* count 0: freed */

    Tcl_CreateObjCommand(interp, "dicttest::type", TypeCmd, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "dicttest::epoch", EpochCmd, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "dicttest::setepoch", SetEpochCmd, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "dicttest::hasstring", HasStringCmd, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "dicttest::varinfo", VarInfoCmd, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "dicttest::addr", AddrCmd, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "dicttest::holders", HoldersCmd, nullptr, nullptr);
#ifdef _WIN32
    Tcl_CreateObjCommand(interp, "dicttest::workingset", WorkingSetCmd, nullptr, nullptr);
#endif
    return Tcl_PkgProvide(interp, "dicttest", "1.0");
}
