/*
 * conversion.cpp --
 *
 *	Conversion of any value to a dictionary, in place.  The value must
 *	read as a list of even length: key, value, key, value, ...
 */

#include "record.h"

/*
 * Give objPtr a dictionary record built from its list form.  The value
 * keeps its identity and its string form; a shared value that had no string
 * form gets the list's before the list form goes.  Keys that occur more than
 * once keep the key object of their first occurrence and the value of their
 * last.
 *
 * interp may be NULL: failures are then silent.  Returns TCL_OK, or
 * TCL_ERROR with the list parser's message or "missing value to go with
 * key" in the interpreter's result.
 */
int SetDictFromAny(Tcl_Interp *interp, Tcl_Obj *objPtr)
{
    /* The list type is looked up each time.  Every host from 8.4 on
     * registers it; one without would have its conversion done by
     * Tcl_ListObjGetElements alone. */
    const Tcl_ObjType *listType = Tcl_GetObjType("list");
    if (ALWAYS(listType != nullptr) && !HasHostType(objPtr, listType) &&
        Tcl_ConvertToType(interp, objPtr, const_cast<Tcl_ObjType *>(listType)) != TCL_OK) {
        return TCL_ERROR;
    }

    /* A value in list form gives its elements; only a host without a list
     * type would parse (and possibly refuse) the string here. */
    int count;
    Tcl_Obj **elements;
    int code = Tcl_ListObjGetElements(interp, objPtr, &count, &elements);
    if (NEVER(code != TCL_OK)) {
        return TCL_ERROR;
    }
    if (count & 1) {
        if (interp != nullptr) {
            Tcl_SetObjResult(interp,
                             Tcl_NewStringObj("missing value to go with key", -1));
        }
        return TCL_ERROR;
    }

    /* Once the list form is gone nothing could rebuild a shared value's
     * string in the list's spelling. */
    if (Tcl_IsShared(objPtr)) {
        (void) Tcl_GetString(objPtr);
    }

    /* The list keeps every element alive throughout the loop, even one that
     * stands in it more than once. */
    Dict *dict = NewDictRecord();
    for (int i = 0; i < count; i += 2) {
        bool isNew;
        Tcl_HashEntry *hPtr = CreateEntry(dict, elements[i], &isNew);
        StoreInEntry(hPtr, isNew, elements[i + 1]);
    }

    /* The record holds its own references by now: the list form may go. */
    FreeInternalRep(objPtr);
    AttachRecord(objPtr, dict);
    return TCL_OK;
}
