/*
 * dictType.cpp --
 *
 *	The dictionary value type: its record, the free and duplicate
 *	procedures, and the creation of empty dictionary values.  Conversion
 *	and the string form live in conversion.cpp and stringForm.cpp.
 */

#include "record.h"

namespace {

void FreeDictInternalRep(Tcl_Obj *objPtr);
void DupDictInternalRep(Tcl_Obj *srcPtr, Tcl_Obj *dupPtr);

}  // namespace

extern "C" {

Tcl_ObjType tclDictType = {
    const_cast<char *>("dict"),
    FreeDictInternalRep,
    DupDictInternalRep,
    UpdateStringOfDict,
    SetDictFromAny,
};

}  // extern "C"

/*
 * A new record with no entries, one holder, epoch 0 and no chain.  Every
 * place that makes a record makes it here.
 */
Dict *NewDictRecord()
{
    Dict *dict = reinterpret_cast<Dict *>(Tcl_Alloc(sizeof(Dict)));
    Tcl_InitObjHashTable(&dict->table);
    dict->epoch = 0;
    dict->refCount = 1;
    dict->chain = nullptr;
    return dict;
}

/*
 * Make dict the internal form of objPtr.  The caller has already released
 * whatever internal form objPtr had; the string form is not touched.
 */
void AttachRecord(Tcl_Obj *objPtr, Dict *dict)
{
    objPtr->internalRep.otherValuePtr = dict;
    objPtr->typePtr = &tclDictType;
}

/*
 * Free a record whose last holder is gone: every stored value, then the
 * table with its keys, then the record itself.  Freeing a value may free a
 * nested dictionary, which releases its own record in turn.
 */
void DeleteDict(Dict *dict)
{
    if (dict->table.numEntries > 0) {
        Tcl_HashSearch search;
        for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&dict->table, &search);
             hPtr != nullptr; hPtr = Tcl_NextHashEntry(&search)) {
            Tcl_Obj *valuePtr = EntryValue(hPtr);
            Tcl_DecrRefCount(valuePtr);
        }
    }
    Tcl_DeleteHashTable(&dict->table);
    Tcl_Free(reinterpret_cast<char *>(dict));
}

/*
 * The rare end of AdvanceEpoch: the count went past INT_MAX and starts
 * again at 0.  Out of line (in another file than every caller) on purpose.
 */
void RestartEpoch(Dict *dict)
{
    dict->epoch = 0;
}

/* The statistics text of a dictionary's table, owned by the caller. */
char *DictTableStats(Tcl_Obj *dictPtr)
{
    return Tcl_HashStats(&DictOf(dictPtr)->table);
}

namespace {

/*
 * The type's free procedure: the value lets go of its record.  An active
 * search may keep the record alive beyond this point.
 */
void FreeDictInternalRep(Tcl_Obj *objPtr)
{
    ReleaseDict(DictOf(objPtr));
    objPtr->internalRep.otherValuePtr = nullptr;
}

/*
 * The type's duplicate procedure: dupPtr gets a record of its own with the
 * same entries.  Keys and stored values are shared (each value gains one
 * reference, each key one through the new table); the copy starts with
 * epoch 0 and no chain.  The interpreter has already copied the string.
 */
void DupDictInternalRep(Tcl_Obj *srcPtr, Tcl_Obj *dupPtr)
{
    Dict *src = DictOf(srcPtr);
    Dict *copy = NewDictRecord();
    Tcl_HashSearch search;
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&src->table, &search);
         hPtr != nullptr; hPtr = Tcl_NextHashEntry(&search)) {
        bool isNew;
        Tcl_HashEntry *newPtr = CreateEntry(copy, EntryKey(src, hPtr), &isNew);
        StoreInEntry(newPtr, true, EntryValue(hPtr));
    }
    AttachRecord(dupPtr, copy);
}

}  // namespace

extern "C" {

/*
 * A new, empty dictionary value with a reference count of 0 and no string
 * form; the caller takes the first reference.
 */
Tcl_Obj *Tcl_NewDictObj(void)
{
    Tcl_Obj *objPtr = Tcl_NewObj();
    Tcl_InvalidateStringRep(objPtr);
    AttachRecord(objPtr, NewDictRecord());
    return objPtr;
}

/* As Tcl_NewDictObj; the file and line are not used. */
Tcl_Obj *Tcl_DbNewDictObj(const char *file, int line)
{
    (void) file;
    (void) line;
    return Tcl_NewDictObj();
}

}  // extern "C"
