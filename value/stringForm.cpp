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
 * The string form of objPtr as Tcl_GetStringFromObj gives it, without the
 * call when the value has one already (always so in the second walk).
 */
inline const char *StringOf(Tcl_Obj *objPtr, int *lengthPtr)
{
    if (objPtr->bytes != nullptr) {
        *lengthPtr = objPtr->length;
        return objPtr->bytes;
    }
    return Tcl_GetStringFromObj(objPtr, lengthPtr);
}

/*
 * Calls fn(index, string, length) for every element in table order: each
 * entry's key, then its stored value.  Fetching a string may generate it,
 * for a nested dictionary through this very file.
 */
template <typename Fn>
void ForEachElement(Dict *dict, Fn &&fn)
{
    Tcl_HashSearch search;
    int index = 0;
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&dict->table, &search);
         hPtr != nullptr; hPtr = Tcl_NextHashEntry(&search)) {
        int length;
        const char *string = StringOf(EntryKey(dict, hPtr), &length);
        fn(index++, string, length);
        string = StringOf(EntryValue(hPtr), &length);
        fn(index++, string, length);
    }
}

}  // namespace

/*
 * The type's string procedure, called for a dictionary value whose bytes
 * are NULL.  Measures every element first, allocates the string once, then
 * writes it.  Only the very first element may have a leading "#" quoted;
 * every later one is written with TCL_DONT_QUOTE_HASH.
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
    ForEachElement(dict, [&](int i, const char *string, int length) {
        total += Tcl_ScanCountedElement(string, length, &flags[i]) + 1;
    });

    char *bytes = Tcl_Alloc(static_cast<unsigned>(total));
    char *dst = bytes;
    ForEachElement(dict, [&](int i, const char *string, int length) {
        int elementFlags = (i == 0) ? flags[i] : (flags[i] | TCL_DONT_QUOTE_HASH);
        dst += Tcl_ConvertCountedElement(string, length, dst, elementFlags);
        *dst++ = ' ';
    });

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
