/*
 * rawTable.h --
 *
 *	The floor the package is measured against: an object-keyed
 *	Tcl_HashTable with exactly the reference work a dictionary does (the
 *	table holds its keys, each entry one reference to its value).  Shared
 *	by the C benchmark and the floor commands of the script benchmark.
 */

#ifndef DICT_BENCH_RAWTABLE_H
#define DICT_BENCH_RAWTABLE_H

#include <tcl.h>

/* Store valuePtr under keyPtr: the new value is held before the old goes. */
inline void FloorStore(Tcl_HashTable *tablePtr, Tcl_Obj *keyPtr, Tcl_Obj *valuePtr)
{
    int isNew;
    Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(tablePtr, (const char *) keyPtr, &isNew);
    Tcl_IncrRefCount(valuePtr);
    if (!isNew) {
        Tcl_Obj *oldPtr = (Tcl_Obj *) Tcl_GetHashValue(hPtr);
        Tcl_DecrRefCount(oldPtr);
    }
    Tcl_SetHashValue(hPtr, valuePtr);
}

/* Remove keyPtr's entry, releasing its value, if there is one. */
inline void FloorRemove(Tcl_HashTable *tablePtr, Tcl_Obj *keyPtr)
{
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(tablePtr, (const char *) keyPtr);
    if (hPtr != nullptr) {
        Tcl_Obj *valuePtr = (Tcl_Obj *) Tcl_GetHashValue(hPtr);
        Tcl_DecrRefCount(valuePtr);
        Tcl_DeleteHashEntry(hPtr);
    }
}

/* Release every value of a table and delete it (keys go with it). */
inline void FloorDeleteTable(Tcl_HashTable *tablePtr)
{
    Tcl_HashSearch search;
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(tablePtr, &search); hPtr != nullptr;
         hPtr = Tcl_NextHashEntry(&search)) {
        Tcl_Obj *valuePtr = (Tcl_Obj *) Tcl_GetHashValue(hPtr);
        Tcl_DecrRefCount(valuePtr);
    }
    Tcl_DeleteHashTable(tablePtr);
}

#endif /* DICT_BENCH_RAWTABLE_H */
