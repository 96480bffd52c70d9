/*
 * stringForm.cpp --
 *
 *	The canonical string form of a dictionary: a list of alternating keys
 *	and values in the order of the record's hash table, each element
 *	quoted by the interpreter's list-element rules.
 */

#include "record.h"

namespace {

/* Flags for up to this many elements (10 entries) need no allocation. */
constexpr int kLocalFlags = 20;

/*
 * The first walk's part for one element: fetch its string (which may
 * generate it, for a nested dictionary through this very file), scan it
 * into *flagPtr and return the room it takes with its separator.  A value
 * that has its string already is read without the call.
 */
inline int MeasureElement(Tcl_Obj *objPtr, int *flagPtr)
{
    const char *string = objPtr->bytes;
    int length = objPtr->length;
    if (string == nullptr) {
        string = Tcl_GetStringFromObj(objPtr, &length);
    }
    return Tcl_ScanCountedElement(string, length, flagPtr) + 1;
}

/*
 * The second walk's part for one element: write it at dst with flags,
 * then a separator, and return the position after both.  The first walk
 * has given every element its string.
 */
inline char *WriteElement(Tcl_Obj *objPtr, int flags, char *dst)
{
    assert(objPtr->bytes != nullptr);
    dst += Tcl_ConvertCountedElement(objPtr->bytes, objPtr->length, dst, flags);
    *dst = ' ';
    return dst + 1;
}

}  // namespace

/*
 * The type's string procedure, called for a dictionary value whose bytes
 * are NULL.  Walks the table twice in its own order, each entry's key and
 * then its stored value: the first walk measures every element, the
 * string is allocated once, and the second walk writes it.  Only the very
 * first element may have a leading "#" quoted; every later one is written
 * with TCL_DONT_QUOTE_HASH.
 */
void UpdateStringOfDict(Tcl_Obj *objPtr)
{
    Dict *dict = DictOf(objPtr);
    const int numElements = 2 * dict->table.numEntries;

    int localFlags[kLocalFlags];
    int *flags = localFlags;
    if (numElements > kLocalFlags) {
        flags = reinterpret_cast<int *>(
            Tcl_Alloc(static_cast<unsigned>(numElements) * sizeof(int)));
    }

    int total = 1;  /* the terminator */
    int *flagPtr = flags;
    Tcl_HashSearch search;
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&dict->table, &search);
         hPtr != nullptr; hPtr = Tcl_NextHashEntry(&search)) {
        total += MeasureElement(EntryKey(dict, hPtr), flagPtr++);
        total += MeasureElement(EntryValue(hPtr), flagPtr++);
    }

    char *bytes = Tcl_Alloc(static_cast<unsigned>(total));
    char *dst = bytes;
    int keyFlags = 0;  /* TCL_DONT_QUOTE_HASH from the second key on */
    flagPtr = flags;
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&dict->table, &search);
         hPtr != nullptr; hPtr = Tcl_NextHashEntry(&search)) {
        dst = WriteElement(EntryKey(dict, hPtr), *flagPtr++ | keyFlags, dst);
        dst = WriteElement(EntryValue(hPtr), *flagPtr++ | TCL_DONT_QUOTE_HASH, dst);
        keyFlags = TCL_DONT_QUOTE_HASH;
    }

    if (flags != localFlags) {
        Tcl_Free(reinterpret_cast<char *>(flags));
    }
    if (dst != bytes) {
        --dst;  /* the last separator */
    }
    *dst = '\0';
    objPtr->bytes = bytes;
    objPtr->length = static_cast<int>(dst - bytes);
}
