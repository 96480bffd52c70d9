/*
 * incr.cpp --
 *
 *	dict incr varName key ?increment?: adds an integer to the integer
 *	stored under a key of the dictionary held in a variable.
 *
 *	Two integer kinds stay apart: plain (the interpreter's `long`) and
 *	wide (Tcl_WideInt).  A value's kind comes from its type ("int" or
 *	"wideInt", looked up by name for each command; an unregistered name
 *	matches nothing), or for any other value from the range of the number the
 *	wide parser reads.  Sums wrap within their kind; a wide side makes the
 *	sum wide.
 *
 *	Numbers are those of 64 bits.  A host of 8.5 or later holds a larger
 *	one as a big integer, of which its wide parser gives the 64-bit wrap
 *	(up to 2^64 - 1 in magnitude; it refuses one beyond): such a number is
 *	refused as the parser refuses those beyond.  8.4 has no big integers
 *	and reads every integer literal as its wrap itself, so the wrap is
 *	what the host reads there and what is added.
 */

#include <limits.h>
#include <string.h>

#include "dictInVariable.h"
#include "subcommands.h"
#include "../value/internal.h"

namespace {

enum class Kind { kPlain, kWide };

struct Number {
    Kind kind;
    Tcl_WideInt value;  /* within the range of long when kind is kPlain */
};

/*
 * The interpreter's integer types, looked up by name for each command; a
 * name the interpreter has not registered gives NULL, which no value has.
 */
struct IntegerTypes {
    const Tcl_ObjType *plain;  /* "int" */
    const Tcl_ObjType *wide;   /* "wideInt" */

    static IntegerTypes Lookup()
    {
        return {Tcl_GetObjType("int"), Tcl_GetObjType("wideInt")};
    }
    bool IsPlain(const Tcl_Obj *objPtr) const { return HasHostType(objPtr, plain); }
    bool IsWide(const Tcl_Obj *objPtr) const { return HasHostType(objPtr, wide); }
};

bool FitsLong(Tcl_WideInt value)
{
    return value >= LONG_MIN && value <= LONG_MAX;
}

/*
 * True when the wide parser has just read objPtr as a big integer, a
 * number beyond 64 bits: a host of 8.5 or later keeps every integer within
 * them in one of its fixed-width types ("int", "wideInt") and only a
 * larger one as "bignum".  Those hosts do not register that type, so no
 * lookup finds it; it is known by the name in its record.  8.4 has no
 * such type.
 */
bool IsBeyond64Bits(const Tcl_Obj *objPtr)
{
    const Tcl_ObjType *typePtr = objPtr->typePtr;  /* the parse gave it one */
    return ALWAYS(typePtr != nullptr) && strcmp(typePtr->name, "bignum") == 0;
}

/* Refuse a number beyond 64 bits with the wide parser's own message and
 * error code for one beyond 2^64. */
int RefuseBeyond64Bits(Tcl_Interp *interp)
{
    static const char kMessage[] = "integer value too large to represent";
    Tcl_SetObjResult(interp, Tcl_NewStringObj(kMessage, -1));
    Tcl_SetErrorCode(interp, "ARITH", "IOVERFLOW", kMessage, static_cast<char *>(nullptr));
    return TCL_ERROR;
}

/*
 * Read objPtr, a value not typed as an integer, as a number of a kind
 * through the wide parser, whose message is left in interp on failure.  A
 * number beyond 64 bits, whose wrap the parser gives, is refused like one
 * the parser refuses, and is left as the parser left it.  Out of line, so
 * that the reading of a typed value, which every number but the first
 * reading of a value takes, stays small.
 */
DICT_OUT_OF_LINE int ParseNumber(Tcl_Interp *interp, Tcl_Obj *objPtr, Number *numberPtr)
{
    Tcl_WideInt value;
    if (Tcl_GetWideIntFromObj(interp, objPtr, &value) != TCL_OK) {
        return TCL_ERROR;
    }
    if (IsBeyond64Bits(objPtr)) {
        return RefuseBeyond64Bits(interp);
    }
    *numberPtr = {FitsLong(value) ? Kind::kPlain : Kind::kWide, value};
    return TCL_OK;
}

/*
 * Read objPtr as a number of a kind.  Values already typed as integers are
 * read from their internal form, without an interpreter, which cannot fail;
 * others are parsed.
 */
int ReadNumber(Tcl_Interp *interp, const IntegerTypes &types, Tcl_Obj *objPtr,
               Number *numberPtr)
{
    if (types.IsWide(objPtr)) {
        Tcl_WideInt value = 0;
        int code = Tcl_GetWideIntFromObj(nullptr, objPtr, &value);
        if (NEVER(code != TCL_OK)) {
            return TCL_ERROR;
        }
        *numberPtr = {Kind::kWide, value};
        return TCL_OK;
    }
    if (types.IsPlain(objPtr)) {
        long value = 0;
        int code = Tcl_GetLongFromObj(nullptr, objPtr, &value);
        if (NEVER(code != TCL_OK)) {
            return TCL_ERROR;
        }
        *numberPtr = {Kind::kPlain, value};
        return TCL_OK;
    }
    return ParseNumber(interp, objPtr, numberPtr);
}

/*
 * Give objPtr, an integer that the wide parser has just read as value (a
 * number within the range of long), the host's "int" form, so that the
 * next reading of the same value takes it directly.  Only the internal
 * form changes: the value may be shared, and its string and its number
 * must stay.
 *
 * So the number cached must be the number the host itself reads from the
 * value.  The parse has just left the host's own form in it, one of its
 * fixed-width integer types: 8.4 reads every integer, even one above
 * 2^63 - 1 as its 64-bit wrap, as "wideInt"; later hosts read one that
 * fits as "int" (and a big integer of theirs was refused before).  Only
 * the "wideInt" form is replaced; any other is left alone.  Every host
 * from 8.4 on registers "int".
 */
void CacheAsInt(Tcl_Obj *objPtr, long value, const IntegerTypes &types)
{
    if (NEVER(types.plain == nullptr) || !types.IsWide(objPtr)) {
        return;  /* already an int, or another number */
    }
    (void) Tcl_GetString(objPtr);  /* the string must outlive the old form */
    FreeInternalRep(objPtr);
    objPtr->internalRep.longValue = value;
    objPtr->typePtr = const_cast<Tcl_ObjType *>(types.plain);
}

/* The increment word, or plain 1 when there is none. */
int ReadIncrement(Tcl_Interp *interp, const IntegerTypes &types, int objc,
                  Tcl_Obj *const *objv, Number *incrPtr)
{
    if (objc == 4) {
        *incrPtr = {Kind::kPlain, 1};
        return TCL_OK;
    }
    Tcl_Obj *wordPtr = objv[4];
    bool typed = types.IsPlain(wordPtr) || types.IsWide(wordPtr);
    if (ReadNumber(interp, types, wordPtr, incrPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    if (!typed && incrPtr->kind == Kind::kPlain) {
        /* The next use of the same increment value reads it directly. */
        CacheAsInt(wordPtr, static_cast<long>(incrPtr->value), types);
    }
    return TCL_OK;
}

/* a + b, wrapping within the kind; a wide side makes the sum wide. */
Number Add(Number a, Number b)
{
    if (a.kind == Kind::kWide || b.kind == Kind::kWide) {
        auto sum = static_cast<Tcl_WideUInt>(a.value) + static_cast<Tcl_WideUInt>(b.value);
        return {Kind::kWide, static_cast<Tcl_WideInt>(sum)};
    }
    auto sum = static_cast<unsigned long>(static_cast<long>(a.value)) +
               static_cast<unsigned long>(static_cast<long>(b.value));
    return {Kind::kPlain, static_cast<long>(sum)};
}

Tcl_Obj *NewNumberObj(Number n)
{
    return (n.kind == Kind::kWide) ? Tcl_NewWideIntObj(n.value)
                                   : Tcl_NewLongObj(static_cast<long>(n.value));
}

/* Overwrite an unshared integer value with n, in place. */
void SetNumberObj(Tcl_Obj *objPtr, Number n)
{
    if (n.kind == Kind::kWide) {
        Tcl_SetWideIntObj(objPtr, n.value);
    } else {
        Tcl_SetLongObj(objPtr, static_cast<long>(n.value));
    }
}

/*
 * Put a new integer value of n under keyPtr into dictPtr, a dictionary
 * that is unshared and converted already, so that the put cannot fail.
 * The dictionary takes the value; should the put fail all the same, the
 * value, which nobody took, is freed.
 */
int PutNumber(Tcl_Interp *interp, Tcl_Obj *dictPtr, Tcl_Obj *keyPtr, Number n)
{
    Tcl_Obj *valuePtr = NewNumberObj(n);
    int code = Tcl_DictObjPut(interp, dictPtr, keyPtr, valuePtr);
    if (NEVER(code != TCL_OK)) {
        GiveBack(valuePtr);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/*
 * The change inside the variable cycle: store stored + increment under
 * keyPtr.  An unshared stored integer is changed in place, with no put, so
 * the dictionary's epoch stays; otherwise a new value is put.
 */
int AddToEntry(Tcl_Interp *interp, const IntegerTypes &types, Tcl_Obj *dictPtr,
               Tcl_Obj *keyPtr, Number incr)
{
    Tcl_Obj *storedPtr;
    if (Tcl_DictObjGet(interp, dictPtr, keyPtr, &storedPtr) != TCL_OK) {
        return TCL_ERROR;
    }
    if (storedPtr == nullptr) {
        return PutNumber(interp, dictPtr, keyPtr, incr);
    }
    Number stored;
    if (ReadNumber(interp, types, storedPtr, &stored) != TCL_OK) {
        return TCL_ERROR;
    }
    Number sum = Add(stored, incr);
    if (Tcl_IsShared(storedPtr)) {
        return PutNumber(interp, dictPtr, keyPtr, sum);
    }
    SetNumberObj(storedPtr, sum);
    StoredValueChangedInPlace(dictPtr);
    return TCL_OK;
}

}  // namespace

/*
 * dict incr varName key ?increment?: the increment is read before the
 * variable, so a bad increment leaves the variable unread.
 */
int DictIncrCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv)
{
    const IntegerTypes types = IntegerTypes::Lookup();
    Number incr;
    if (ReadIncrement(interp, types, objc, objv, &incr) != TCL_OK) {
        return TCL_ERROR;
    }
    return ChangeDictInVariable(interp, objv[2], [&](Tcl_Obj *dictPtr) {
        return AddToEntry(interp, types, dictPtr, objv[3], incr);
    });
}
