/*
 * iteration.cpp --
 *
 *	Searches over a dictionary.  The search record is the caller's; an
 *	active search holds one count of the record it walks, so the entries
 *	outlive the value that owned them, and it remembers the record's epoch
 *	so that a change made while it runs is caught.
 */

#include "record.h"

namespace {

/* Hand out an entry to the pointers the caller asked for. */
void Yield(Dict *dict, Tcl_HashEntry *hPtr, Tcl_Obj **keyPtrPtr,
           Tcl_Obj **valuePtrPtr, int *donePtr)
{
    *donePtr = 0;
    if (keyPtrPtr != nullptr) {
        *keyPtrPtr = EntryKey(dict, hPtr);
    }
    if (valuePtrPtr != nullptr) {
        *valuePtrPtr = EntryValue(hPtr);
    }
}

/* End an active search: mark it finished and give back its hold on the record. */
void EndSearch(DictSearch *searchPtr)
{
    assert(searchPtr->epoch != kFinishedEpoch);
    searchPtr->epoch = kFinishedEpoch;
    ReleaseDict(searchPtr->dictionaryPtr);
}

}  // namespace

extern "C" {

/*
 * Start a search and yield the first entry.  An empty dictionary gives a
 * search that is finished from the start (*donePtr 1, nothing written,
 * nothing held).  keyPtrPtr and valuePtrPtr may be NULL.  On a conversion
 * error nothing is written and no search exists.
 */
int Tcl_DictObjFirst(Tcl_Interp *interp, Tcl_Obj *dictPtr, DictSearch *searchPtr,
                     Tcl_Obj **keyPtrPtr, Tcl_Obj **valuePtrPtr, int *donePtr)
{
    if (EnsureDict(interp, dictPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    Dict *dict = DictOf(dictPtr);
    Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&dict->table, &searchPtr->hashSearch);
    if (hPtr == nullptr) {
        searchPtr->epoch = kFinishedEpoch;
        *donePtr = 1;
        return TCL_OK;
    }
    assert(dict->epoch != kFinishedEpoch);
    searchPtr->dictionaryPtr = dict;
    searchPtr->epoch = dict->epoch;
    dict->refCount++;
    Yield(dict, hPtr, keyPtrPtr, valuePtrPtr, donePtr);
    return TCL_OK;
}

/*
 * Yield the next entry, or finish the search when none is left.  Stepping
 * a search whose dictionary changed since it started stops the process.
 */
void Tcl_DictObjNext(DictSearch *searchPtr, Tcl_Obj **keyPtrPtr,
                     Tcl_Obj **valuePtrPtr, int *donePtr)
{
    if (searchPtr->epoch == kFinishedEpoch) {
        *donePtr = 1;
        return;
    }
    Dict *dict = searchPtr->dictionaryPtr;
    if (searchPtr->epoch != dict->epoch) {
        Tcl_Panic("concurrent dictionary modification and search");
    }
    Tcl_HashEntry *hPtr = Tcl_NextHashEntry(&searchPtr->hashSearch);
    if (hPtr == nullptr) {
        EndSearch(searchPtr);
        *donePtr = 1;
        return;
    }
    Yield(dict, hPtr, keyPtrPtr, valuePtrPtr, donePtr);
}

/* End a search early; harmless on a finished one. */
void Tcl_DictObjDone(DictSearch *searchPtr)
{
    if (searchPtr->epoch != kFinishedEpoch) {
        EndSearch(searchPtr);
    }
}

}  // extern "C"
