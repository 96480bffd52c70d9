/*
 * keyPath.cpp --
 *
 *	Key paths through nested dictionaries: following a path for reading,
 *	for an existence test or to prepare a change, storing and removing at
 *	the end of a path, and invalidating the dictionaries along a changed
 *	path afterwards.
 *
 *	A trace in update mode makes every nested dictionary on the path
 *	unshared and links it to its parent through `chain`; the change that
 *	follows ends with InvalidateDictChain, which walks those links back up.
 */

#include "record.h"

namespace {

/*
 * Replace a shared nested dictionary in an entry by a copy of its own, so
 * that the change about to be made is seen through this path alone.  The
 * entry lets go of the shared value, which its other holders keep alive.
 * The parent's epoch advances since its entry now holds another value.
 */
Tcl_Obj *UnshareNested(Dict *parent, Tcl_HashEntry *hPtr, Tcl_Obj *nestedPtr)
{
    if (!Tcl_IsShared(nestedPtr)) {
        return nestedPtr;
    }
    Tcl_Obj *copyPtr = Tcl_DuplicateObj(nestedPtr);
    StoreInEntry(hPtr, false, copyPtr);
    AdvanceEpoch(parent);
    return copyPtr;
}

/*
 * Follow keyc keys (1 or more) down from currentPtr, a dictionary; see
 * TclTraceDictPath.
 */
Tcl_Obj *
FollowKeys(Tcl_Interp *interp, Tcl_Obj *currentPtr, int keyc, Tcl_Obj *const *keyv,
           int flags)
{
    const bool update = (flags & DICT_PATH_UPDATE) != 0;
    const bool creating = (flags & DICT_PATH_CREATE) == DICT_PATH_CREATE;
    for (int i = 0; i < keyc; i++) {
        Dict *current = DictOf(currentPtr);
        Tcl_HashEntry *hPtr = FindEntry(current, keyv[i]);
        Tcl_Obj *nestedPtr;
        if (hPtr != nullptr) {
            nestedPtr = EntryValue(hPtr);
            if (EnsureDict(interp, nestedPtr) != TCL_OK) {
                return nullptr;
            }
        } else if (flags & DICT_PATH_EXISTS) {
            return DICT_PATH_NON_EXISTENT;
        } else if (!creating) {
            ReportKeyNotKnown(interp, keyv[i]);
            return nullptr;
        } else {
            bool isNew;
            hPtr = CreateEntry(current, keyv[i], &isNew);
            nestedPtr = Tcl_NewDictObj();
            StoreInEntry(hPtr, true, nestedPtr);
        }
        if (update) {
            nestedPtr = UnshareNested(current, hPtr, nestedPtr);
            assert(!Tcl_IsShared(nestedPtr));
            DictOf(nestedPtr)->chain = currentPtr;
        }
        currentPtr = nestedPtr;
    }
    return currentPtr;
}

/* The trace itself (see TclTraceDictPath): the root, then the keys. */
inline Tcl_Obj *
TracePath(Tcl_Interp *interp, Tcl_Obj *dictPtr, int keyc, Tcl_Obj *const *keyv, int flags)
{
    if (EnsureDict(interp, dictPtr) != TCL_OK) {
        return nullptr;
    }
    if (flags & DICT_PATH_UPDATE) {
        DictOf(dictPtr)->chain = nullptr;
    }
    return (keyc == 0) ? dictPtr : FollowKeys(interp, dictPtr, keyc, keyv, flags);
}

/*
 * The walk up a traced path after its change: every dictionary from
 * dictObj (which the trace reached) up to the root, whose link the trace
 * cleared, drops its string form, advances its epoch and loses its link.
 * A walk that meets a value on the way that is no longer a dictionary
 * stops there; nothing runs between a trace and its walk that could make
 * one so.  Inline here; InvalidateDictChain is the same walk for the
 * commands.
 */
inline void InvalidateChain(Tcl_Obj *dictObj)
{
    Tcl_Obj *objPtr = dictObj;
    do {
        Dict *dict = DictOf(objPtr);
        DropStringForm(objPtr);
        AdvanceEpoch(dict);
        objPtr = dict->chain;
        dict->chain = nullptr;
    } while (objPtr != nullptr && ALWAYS(IsDict(objPtr)));
    assert(DictOf(dictObj)->chain == nullptr);
}

/*
 * What both key-list operations do around their change: refuse a shared
 * root or an empty key list (a caller's bug: the process stops, the
 * message naming the caller), trace all keys but the last for a change,
 * let change(record, last key) act on the dictionary reached, and
 * invalidate the path.  Returns TCL_OK, or TCL_ERROR with the trace's
 * message; nothing is changed then.
 */
template <typename Change>
inline int ChangeAtPathEnd(Tcl_Interp *interp, Tcl_Obj *dictPtr, int keyc,
                           Tcl_Obj *const *keyv, int flags, const char *caller,
                           Change &&change)
{
    if (Tcl_IsShared(dictPtr)) {
        Tcl_Panic("%s called with shared object", caller);
    }
    if (keyc < 1) {
        Tcl_Panic("%s called with empty key list", caller);
    }
    Tcl_Obj *targetPtr = TracePath(interp, dictPtr, keyc - 1, keyv, flags);
    if (targetPtr == nullptr) {
        return TCL_ERROR;
    }
    change(DictOf(targetPtr), keyv[keyc - 1]);
    InvalidateChain(targetPtr);
    return TCL_OK;
}

}  // namespace

extern "C" {

/*
 * Follow keyc keys down from dictPtr and return the dictionary value
 * reached (borrowed): dictPtr itself for keyc 0.  Returns NULL on error,
 * with a conversion or not-found message when interp is not NULL, and
 * DICT_PATH_NON_EXISTENT for a missing key under DICT_PATH_EXISTS.
 *
 * In update mode (flags with DICT_PATH_UPDATE) the caller holds dictPtr
 * unshared; every nested dictionary on the way is made unshared and linked
 * to its parent, and with DICT_PATH_CREATE missing levels are made empty.
 */
Tcl_Obj *TclTraceDictPath(Tcl_Interp *interp, Tcl_Obj *dictPtr, int keyc,
                          Tcl_Obj *const *keyv, int flags)
{
    return TracePath(interp, dictPtr, keyc, keyv, flags);
}

/*
 * Store valuePtr at the end of a key path in an unshared dictionary,
 * making missing levels and copying shared ones.  Fails only when the root
 * or a value on the path is no dictionary; nothing is created then.
 */
int Tcl_DictObjPutKeyList(Tcl_Interp *interp, Tcl_Obj *dictPtr, int keyc,
                          Tcl_Obj *const *keyv, Tcl_Obj *valuePtr)
{
    return ChangeAtPathEnd(interp, dictPtr, keyc, keyv, DICT_PATH_CREATE,
                           "Tcl_DictObjPutKeyList", [valuePtr](Dict *target, Tcl_Obj *keyPtr) {
        bool isNew;
        Tcl_HashEntry *hPtr = CreateEntry(target, keyPtr, &isNew);
        StoreInEntry(hPtr, isNew, valuePtr);
    });
}

/*
 * Remove the entry at the end of a key path from an unshared dictionary.
 * Every key but the last must be present; a missing last key removes
 * nothing, yet the path is invalidated all the same.
 */
int Tcl_DictObjRemoveKeyList(Tcl_Interp *interp, Tcl_Obj *dictPtr, int keyc,
                             Tcl_Obj *const *keyv)
{
    return ChangeAtPathEnd(interp, dictPtr, keyc, keyv, DICT_PATH_UPDATE,
                           "Tcl_DictObjRemoveKeyList", [](Dict *target, Tcl_Obj *keyPtr) {
        Tcl_HashEntry *hPtr = FindEntry(target, keyPtr);
        if (hPtr != nullptr) {
            DeleteEntry(hPtr);
        }
    });
}

}  // extern "C"

/* The walk up a traced path after its change; see InvalidateChain. */
void InvalidateDictChain(Tcl_Obj *dictObj)
{
    InvalidateChain(dictObj);
}

/* Leave the not-found message, with the key's string as it reads. */
void ReportKeyNotKnown(Tcl_Interp *interp, Tcl_Obj *keyPtr)
{
    if (interp != nullptr) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "key \"", Tcl_GetString(keyPtr),
                         "\" not known in dictionary", static_cast<char *>(nullptr));
    }
}
