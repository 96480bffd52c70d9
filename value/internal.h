/*
 * internal.h --
 *
 *	What the value layer offers the rest of the library beyond the public
 *	interface of dict.h.  The commands include this header and never the
 *	record behind a value (record.h): they reach a dictionary's contents
 *	only through the C interface and the few calls below.
 *
 *	Also here, for the value layer and the commands alike: the tests of
 *	what cannot happen, the test of a value against one of the host's own
 *	types, dropping a value's string form and letting go of its internal
 *	form, each written once.
 *
 *	The host's own value types, which the library meets but does not own,
 *	are each looked up by name where they are needed, and a name that a
 *	host has not registered matches no value; the one type that no host
 *	registers, the big integers of 8.5 and later, is known by its name
 *	alone.  The one internal form of the host's that the library writes is
 *	the "int" form of a parsed increment of `dict incr`; both are in
 *	command/incr.cpp.
 */

#ifndef DICT_VALUE_INTERNAL_H
#define DICT_VALUE_INTERNAL_H

#include "dict.h"

#include <assert.h>

/*
 * A function the compiler must not inline.  Only where the benchmark shows
 * that it pays to keep a rarely taken or bulky path out of its caller
 * (the listing of all pairs by `dict get`, the restart of an epoch).
 */
#if defined(__GNUC__)
#  define DICT_OUT_OF_LINE __attribute__((noinline))
#else
#  define DICT_OUT_OF_LINE
#endif

/*
 * Conditions that a correct library on a host from 8.4 on never meets
 * (NEVER) or always meets (ALWAYS), such as a failure of a step whose
 * input an earlier step has already accepted.  They stay in the code as
 * tests, so that a release build still takes the safe way should one ever
 * turn out otherwise, and they come in three builds:
 *
 *   - a coverage build (DICT_COVERAGE_TEST) makes each a constant, so the
 *     branch it guards is not compiled and coverage measures only what can
 *     run;
 *   - a debug build (without NDEBUG) asserts them;
 *   - a release build tests the plain condition.
 *
 * The condition must have no side effect: a coverage build does not
 * evaluate it.  So a call that cannot fail is made first and its code
 * tested after, the one way every such call is written:
 *
 *	int code = Tcl_DictObjPut(interp, dictPtr, keyPtr, valuePtr);
 *	if (NEVER(code != TCL_OK)) {
 *	    return TCL_ERROR;
 *	}
 *
 * never with its result cast away.
 */
#if defined(DICT_COVERAGE_TEST)
#  define ALWAYS(X) ((void) sizeof(X), true)
#  define NEVER(X) ((void) sizeof(X), false)
#elif !defined(NDEBUG)
#  define ALWAYS(X) ((X) ? true : (assert(!"ALWAYS(" #X ")"), false))
#  define NEVER(X) ((X) ? (assert(!"NEVER(" #X ")"), true) : false)
#else
#  define ALWAYS(X) (static_cast<bool>(X))
#  define NEVER(X) (static_cast<bool>(X))
#endif

/*
 * True when objPtr carries our record.  Only our own type counts, never a
 * type of the same name that the host registers.
 */
inline bool IsDict(const Tcl_Obj *objPtr)
{
    return objPtr->typePtr == &tclDictType;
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

/* conversion.cpp; callers go through EnsureDict. */
int SetDictFromAny(Tcl_Interp *interp, Tcl_Obj *objPtr);

/*
 * Convert objPtr to a dictionary in place unless it is one already.
 * Returns TCL_OK, or TCL_ERROR with the conversion's message when interp
 * is not NULL.
 */
inline int EnsureDict(Tcl_Interp *interp, Tcl_Obj *objPtr)
{
    return IsDict(objPtr) ? TCL_OK : SetDictFromAny(interp, objPtr);
}

/*
 * keyPath.cpp: leave in the interpreter's result the message for a key
 * that is not in its dictionary, with the key's string as it reads
 * (interp may be NULL: then nothing).
 */
void ReportKeyNotKnown(Tcl_Interp *interp, Tcl_Obj *keyPtr);

/*
 * keyPath.cpp: after a change at the end of a path that TclTraceDictPath
 * traced in update mode, walk from the dictionary it returned up to the
 * root: each drops its string form, advances its epoch and loses its link.
 */
void InvalidateDictChain(Tcl_Obj *dictObj);

/*
 * dictType.cpp: the interpreter's statistics text of the hash table of
 * dictPtr, a dictionary (EnsureDict has accepted it).  The text comes from
 * Tcl_Alloc and belongs to the caller (TCL_DYNAMIC for Tcl_SetResult).
 */
char *DictTableStats(Tcl_Obj *dictPtr);

/*
 * Drop the string form of objPtr, if it has one, because its contents
 * changed; the next reading of its string builds it anew.
 */
inline void DropStringForm(Tcl_Obj *objPtr)
{
    if (objPtr->bytes != nullptr) {
        Tcl_InvalidateStringRep(objPtr);
    }
}

/*
 * A value stored in dictPtr, a dictionary, was changed in place: an
 * unshared list or integer that only the dictionary holds (dict lappend,
 * dict incr).  The dictionary's string form no longer reads right and
 * goes; its entries hold the same objects as before, so its epoch stays
 * and an open search over it goes on.
 */
inline void StoredValueChangedInPlace(Tcl_Obj *dictPtr)
{
    assert(IsDict(dictPtr));
    DropStringForm(dictPtr);
}

/*
 * Let go of the internal form of objPtr, whatever its type, so that the
 * caller can give it another at once (type and internal fields are then
 * the caller's to set).  objPtr has an internal form.  The string form is
 * not touched: a caller that still needs it must make sure the value has
 * one first.
 */
inline void FreeInternalRep(Tcl_Obj *objPtr)
{
    const Tcl_ObjType *typePtr = objPtr->typePtr;
    assert(typePtr != nullptr);
    if (typePtr->freeIntRepProc != nullptr) {
        typePtr->freeIntRepProc(objPtr);
    }
}

#endif /* DICT_VALUE_INTERNAL_H */
