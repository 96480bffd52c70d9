/*
 * singleKey.cpp --
 *
 *	The C interface for one entry of one dictionary: put, get, remove and
 *	size.  Each accepts any value and converts it on demand; the two that
 *	change a dictionary insist that the caller holds it unshared.
 */

#include "record.h"

namespace {

/*
 * The opening of the two changing operations: refuse a shared value (a
 * caller's bug, so the process stops), convert, then drop the string form
 * that the change is about to make stale.
 */
inline int
PrepareChange(Tcl_Interp *interp, Tcl_Obj *dictPtr, const char *sharedMessage)
{
    if (Tcl_IsShared(dictPtr)) {
        Tcl_Panic("%s", sharedMessage);
    }
    if (EnsureDict(interp, dictPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    DropStringForm(dictPtr);
    return TCL_OK;
}

}  // namespace

extern "C" {

/*
 * Store valuePtr under keyPtr in an unshared dictionary.  The dictionary
 * takes its own reference to valuePtr; an existing entry keeps its key
 * object.  Every successful put advances the epoch.
 */
int Tcl_DictObjPut(Tcl_Interp *interp, Tcl_Obj *dictPtr, Tcl_Obj *keyPtr,
                   Tcl_Obj *valuePtr)
{
    if (PrepareChange(interp, dictPtr, "Tcl_DictObjPut called with shared object")
        != TCL_OK) {
        return TCL_ERROR;
    }
    Dict *dict = DictOf(dictPtr);
    bool isNew;
    Tcl_HashEntry *hPtr = CreateEntry(dict, keyPtr, &isNew);
    StoreInEntry(hPtr, isNew, valuePtr);
    AdvanceEpoch(dict);
    return TCL_OK;
}

/*
 * Look keyPtr up.  *valuePtrPtr receives the stored value (borrowed) or
 * NULL for an absent key; it is not written when conversion fails.
 */
int Tcl_DictObjGet(Tcl_Interp *interp, Tcl_Obj *dictPtr, Tcl_Obj *keyPtr,
                   Tcl_Obj **valuePtrPtr)
{
    if (EnsureDict(interp, dictPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_HashEntry *hPtr = FindEntry(DictOf(dictPtr), keyPtr);
    *valuePtrPtr = (hPtr != nullptr) ? EntryValue(hPtr) : nullptr;
    return TCL_OK;
}

/*
 * Remove keyPtr from an unshared dictionary.  An absent key is no error
 * and leaves the epoch alone, though the string form is dropped anyway.
 */
int Tcl_DictObjRemove(Tcl_Interp *interp, Tcl_Obj *dictPtr, Tcl_Obj *keyPtr)
{
    if (PrepareChange(interp, dictPtr, "Tcl_DictObjRemove called with shared object")
        != TCL_OK) {
        return TCL_ERROR;
    }
    Dict *dict = DictOf(dictPtr);
    Tcl_HashEntry *hPtr = FindEntry(dict, keyPtr);
    if (hPtr != nullptr) {
        DeleteEntry(hPtr);
        AdvanceEpoch(dict);
    }
    return TCL_OK;
}

/* The number of entries, read from the table without walking it. */
int Tcl_DictObjSize(Tcl_Interp *interp, Tcl_Obj *dictPtr, int *sizePtr)
{
    if (EnsureDict(interp, dictPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    *sizePtr = DictOf(dictPtr)->table.numEntries;
    return TCL_OK;
}

}  // extern "C"
