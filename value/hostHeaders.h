/*
 * hostHeaders.h --
 *
 *	The host, bridged once.  A library built against the headers of Tcl
 *	8.4 or of a later release is the same library: it calls the same stub
 *	slots with the same arguments.
 *
 *	What the interpreter's headers of 8.4 and of later releases spell
 *	differently:
 *
 *	  - Keys of an object-keyed hash table are `Tcl_Obj *`, but 8.4
 *	    declares the key parameter of its find and create procedures as
 *	    `CONST char *` (later headers cast inside their macros).
 *	  - TCL_DONT_QUOTE_HASH, the element-quoting flag that leaves a
 *	    leading "#" alone, is 8 in later headers and missing from 8.4's.
 *	    8.4's quoting never quotes a leading "#" and ignores the bit, so
 *	    passing it there changes nothing.
 *
 *	The host's own value types, which the library meets but does not
 *	own: each is looked up by name where it is needed, and a name that a
 *	host has not registered matches no value.  The one internal form of
 *	the host's that the library writes is the "int" form of a parsed
 *	increment of `dict incr` (CacheAsInt).
 */

#ifndef DICT_VALUE_HOSTHEADERS_H
#define DICT_VALUE_HOSTHEADERS_H

#include "dict.h"
#include "internal.h"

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

/*
 * True when objPtr is of typePtr, a host type that Tcl_GetObjType found
 * by name.  A name the host has not registered gave NULL, which no value
 * matches, not even one without any internal form.
 */
inline bool HasHostType(const Tcl_Obj *objPtr, const Tcl_ObjType *typePtr)
{
    return typePtr != nullptr && objPtr->typePtr == typePtr;
}

/*
 * Give objPtr, an integer that the wide parser has just read as value (a
 * number within the range of long), the host's "int" form, so that the
 * next reading of the same value takes it directly.  intType and wideType
 * are the host's "int" and "wideInt" types as found by name.  Only the
 * internal form changes: the value may be shared, and its string and its
 * number must stay.
 *
 * So the number cached must be the number the host itself reads from the
 * value.  The parse has just left the host's own form in it: one of its
 * fixed-width integer types when that holds the number (8.4 reads every
 * integer, even one above 2^63 - 1 as its 64-bit wrap, as "wideInt";
 * later hosts read one that fits as "int"), or something else, such as a
 * bignum of a later host, when the host reads a number beyond 64 bits of
 * which the wide parser gave only the wrap.  Only the "wideInt" form is
 * replaced; any other is left alone.  Every host from 8.4 on registers
 * "int".
 */
inline void CacheAsInt(Tcl_Obj *objPtr, long value, const Tcl_ObjType *intType,
                       const Tcl_ObjType *wideType)
{
    if (NEVER(intType == nullptr) || !HasHostType(objPtr, wideType)) {
        return;  /* already an int, or another number */
    }
    (void) Tcl_GetString(objPtr);  /* the string must outlive the old form */
    FreeInternalRep(objPtr);
    objPtr->internalRep.longValue = value;
    objPtr->typePtr = const_cast<Tcl_ObjType *>(intType);
}

#endif /* DICT_VALUE_HOSTHEADERS_H */
