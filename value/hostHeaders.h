/*
 * hostHeaders.h --
 *
 *	What the interpreter's headers of Tcl 8.4 and of later releases spell
 *	differently, bridged here once so that the rest of the library reads
 *	the same against either.  A library built against either set of
 *	headers is the same library: it calls the same stub slots with the
 *	same arguments.
 *
 *	  - Keys of an object-keyed hash table are `Tcl_Obj *`, but 8.4
 *	    declares the key parameter of its find and create procedures as
 *	    `CONST char *` (later headers cast inside their macros).
 *	  - TCL_DONT_QUOTE_HASH, the element-quoting flag that leaves a
 *	    leading "#" alone, is 8 in later headers and missing from 8.4's.
 *	    8.4's quoting never quotes a leading "#" and ignores the bit, so
 *	    passing it there changes nothing.
 */

#ifndef DICT_VALUE_HOSTHEADERS_H
#define DICT_VALUE_HOSTHEADERS_H

#include "dict.h"

#ifndef TCL_DONT_QUOTE_HASH
#  define TCL_DONT_QUOTE_HASH 8
#endif

/* The key argument of Tcl_FindHashEntry / Tcl_CreateHashEntry for an
 * object-keyed table. */
inline const char *ObjHashKey(Tcl_Obj *keyPtr)
{
    return reinterpret_cast<const char *>(keyPtr);
}

#endif /* DICT_VALUE_HOSTHEADERS_H */
