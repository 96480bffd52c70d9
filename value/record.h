/*
 * record.h --
 *
 *	The record behind a dictionary value, private to the value layer (the
 *	commands work through internal.h and the C interface instead), and
 *	the host's hash tables and list quoting bridged once for it.
 *
 *	Ownership, in one place:
 *	  - a dictionary value holds one count of its record's refCount, and
 *	    every active search holds one more;
 *	  - the record's table holds one reference to each key;
 *	  - the record holds one reference to each stored value;
 *	  - `chain` holds no reference.
 *
 *	A library built against the headers of Tcl 8.4 or of a later release
 *	is the same library: it calls the same stub slots with the same
 *	arguments.  What the interpreter's headers of 8.4 and of later
 *	releases spell differently:
 *
 *	  - Keys of an object-keyed hash table are `Tcl_Obj *`, but 8.4
 *	    declares the key parameter of its find and create procedures as
 *	    `CONST char *` (later headers cast inside their macros).
 *	  - TCL_DONT_QUOTE_HASH, the element-quoting flag that leaves a
 *	    leading "#" alone, is 8 in later headers and missing from 8.4's.
 *	    8.4's quoting never quotes a leading "#" and ignores the bit, so
 *	    passing it there changes nothing.
 */

#ifndef DICT_VALUE_RECORD_H
#define DICT_VALUE_RECORD_H

#include "dict.h"
#include "internal.h"

#include <assert.h>

#ifndef TCL_DONT_QUOTE_HASH
#  define TCL_DONT_QUOTE_HASH 8
#endif

/* The key argument of Tcl_FindHashEntry / Tcl_CreateHashEntry for an
 * object-keyed table. */
inline const char *ObjHashKey(Tcl_Obj *keyPtr)
{
    return reinterpret_cast<const char *>(keyPtr);
}

/*
 * The key value of an entry of tablePtr, an object-keyed table.  This is
 * the arm of the host's Tcl_GetHashKey that such a table takes (the macro
 * tests the table's key type for every entry, and its other arm, for
 * string keys, never applies here): the entry's one-word key.  The macro
 * is compiled into every extension that uses it, so where it reads is
 * fixed for every host; the library reads the host's records only where
 * one of its macros does, and otherwise calls the host.
 */
inline Tcl_Obj *ObjHashEntryKey(const Tcl_HashTable *tablePtr, Tcl_HashEntry *hPtr)
{
    assert(tablePtr->keyType == TCL_CUSTOM_PTR_KEYS);
    (void) tablePtr;
    return reinterpret_cast<Tcl_Obj *>(hPtr->key.oneWordValue);
}

struct Dict {
    Tcl_HashTable table;  /* key value -> stored value; must stay first */
    int epoch;            /* advanced by every change a search must notice */
    int refCount;         /* the owning value plus each active search */
    Tcl_Obj *chain;       /* parent dictionary value during a path change */
};

/*
 * The epoch of a finished search (DictSearch.epoch).  A record's own epoch
 * never takes this value: AdvanceEpoch keeps it at 0 or above.
 */
constexpr int kFinishedEpoch = -1;

/* The record of a value that IsDict() accepts. */
inline Dict *DictOf(const Tcl_Obj *objPtr)
{
    assert(IsDict(objPtr));
    return static_cast<Dict *>(objPtr->internalRep.otherValuePtr);
}

/* The stored value of a table entry (borrowed). */
inline Tcl_Obj *EntryValue(Tcl_HashEntry *hPtr)
{
    return static_cast<Tcl_Obj *>(Tcl_GetHashValue(hPtr));
}

/* The key value of a table entry (borrowed). */
inline Tcl_Obj *EntryKey(Dict *dict, Tcl_HashEntry *hPtr)
{
    return ObjHashEntryKey(&dict->table, hPtr);
}

/* The entry for keyPtr, or NULL. */
inline Tcl_HashEntry *FindEntry(Dict *dict, Tcl_Obj *keyPtr)
{
    return Tcl_FindHashEntry(&dict->table, ObjHashKey(keyPtr));
}

/* The entry for keyPtr, made (taking a reference to keyPtr) if absent. */
inline Tcl_HashEntry *CreateEntry(Dict *dict, Tcl_Obj *keyPtr, bool *isNewPtr)
{
    int isNew;
    Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&dict->table, ObjHashKey(keyPtr), &isNew);
    *isNewPtr = isNew != 0;
    return hPtr;
}

/*
 * Store valuePtr in an entry, taking the record's reference to it.  The new
 * value is retained before the old one (if the entry is not new) is let go,
 * so storing the value already there never frees it.
 */
inline void StoreInEntry(Tcl_HashEntry *hPtr, bool isNew, Tcl_Obj *valuePtr)
{
    Tcl_IncrRefCount(valuePtr);
    if (!isNew) {
        Tcl_Obj *oldPtr = EntryValue(hPtr);
        Tcl_DecrRefCount(oldPtr);
    }
    Tcl_SetHashValue(hPtr, valuePtr);
}

/* Release the stored value of an entry and delete the entry (and its key). */
inline void DeleteEntry(Tcl_HashEntry *hPtr)
{
    Tcl_Obj *valuePtr = EntryValue(hPtr);
    Tcl_DecrRefCount(valuePtr);
    Tcl_DeleteHashEntry(hPtr);
}

/* dictType.cpp */
Dict *NewDictRecord();
void AttachRecord(Tcl_Obj *objPtr, Dict *dict);
void DeleteDict(Dict *dict);
DICT_OUT_OF_LINE void RestartEpoch(Dict *dict);

/*
 * Let go of one hold on a record (its value's, or a search's); the last
 * hold deletes it.  Inline: ending a search is this and one store.
 */
inline void ReleaseDict(Dict *dict)
{
    assert(dict->refCount > 0);
    if (--dict->refCount <= 0) {
        DeleteDict(dict);
    }
}

/*
 * Advance the epoch of a record after a change that an open search must
 * notice.  Every advance comes here.  The count runs from 0 up to INT_MAX
 * and then starts again at 0, so it never lands on kFinishedEpoch.  The
 * add is done unsigned, whose wrap is defined (a signed overflow is not);
 * INT_MAX + 1 comes back as a negative int (modular, as GCC and Clang
 * define the conversion and C++20 requires) and restarts the count.
 * Restarting is a call out of line (dictType.cpp), so that the common path
 * stays one add and one test of the sign.
 */
inline void AdvanceEpoch(Dict *dict)
{
    dict->epoch = static_cast<int>(static_cast<unsigned>(dict->epoch) + 1u);
    if (dict->epoch < 0) {
        RestartEpoch(dict);
    }
}

/* stringForm.cpp */
void UpdateStringOfDict(Tcl_Obj *objPtr);

#endif /* DICT_VALUE_RECORD_H */
