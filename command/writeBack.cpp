/*
 * writeBack.cpp --
 *
 *	The write-back shared by `dict update` and `dict with`.
 *
 *	The body's outcome is more than its result: an error also carries its
 *	errorInfo and errorCode, and `return -code ...` carries return options.
 *	Parking the result and restoring it would reset all of that, so on the
 *	way to success the write-back does not touch the interpreter's result
 *	at all: every step runs without a message first.  Only a step that
 *	fails discards the body's outcome and leaves its own message instead.
 *
 *	Variable traces may run any script.  So all the key variables are read
 *	first, each value held, and the dictionary variable last: from then on
 *	nothing runs until the final store, and whether the dictionary may be
 *	changed in place is decided on what truly holds it.  Holding the values
 *	also means that a key variable holding the dictionary itself (or one
 *	on the path) makes that dictionary count as shared, so it is copied
 *	rather than stored inside itself.
 */

#include "writeBack.h"
#include "dictInVariable.h"
#include "refs.h"
#include "../value/internal.h"

namespace {

/* Values of the key variables, each held; NULL for an unset variable. */
class HeldValues {
public:
    explicit HeldValues(int count) : count_(count), values_(inline_)
    {
        if (count > kInline) {
            values_ = reinterpret_cast<Tcl_Obj **>(
                Tcl_Alloc(static_cast<unsigned>(count) * sizeof(Tcl_Obj *)));
        }
        for (int i = 0; i < count; i++) {
            values_[i] = nullptr;
        }
    }
    HeldValues(const HeldValues &) = delete;
    HeldValues &operator=(const HeldValues &) = delete;

    ~HeldValues()
    {
        for (int i = 0; i < count_; i++) {
            if (values_[i] != nullptr) {
                Tcl_DecrRefCount(values_[i]);
            }
        }
        if (values_ != inline_) {
            Tcl_Free(reinterpret_cast<char *>(values_));
        }
    }

    void Hold(int i, Tcl_Obj *valuePtr)
    {
        if (valuePtr != nullptr) {
            Tcl_IncrRefCount(valuePtr);
        }
        values_[i] = valuePtr;
    }
    Tcl_Obj *Get(int i) const { return values_[i]; }

private:
    static constexpr int kInline = 8;
    int count_;
    Tcl_Obj **values_;
    Tcl_Obj *inline_[kInline];
};

/* Discard the body's outcome before a failing step leaves its message. */
void DiscardBodyOutcome(Tcl_Interp *interp)
{
    Tcl_ResetResult(interp);
}

/* After a failed write that left its message: keep only that message. */
void KeepOnlyMessage(Tcl_Interp *interp)
{
    OwnedRef message = OwnedRef::Take(Tcl_GetObjResult(interp));
    Tcl_ResetResult(interp);
    Tcl_SetObjResult(interp, message.get());
}

}  // namespace

int WriteBackAfterBody(Tcl_Interp *interp, Tcl_Obj *dictVar, const KeyVariables &vars,
                       int pathLength, Tcl_Obj *const *path, int bodyCode)
{
    HeldValues values(vars.count);
    for (int i = 0; i < vars.count; i++) {
        values.Hold(i, Tcl_ObjGetVar2(interp, vars.Name(i), nullptr, 0));
    }

    Tcl_Obj *currentPtr = Tcl_ObjGetVar2(interp, dictVar, nullptr, 0);
    if (currentPtr == nullptr) {
        return bodyCode;
    }
    if (EnsureDict(nullptr, currentPtr) != TCL_OK) {
        DiscardBodyOutcome(interp);
        (void) EnsureDict(interp, currentPtr);  /* again, for its message */
        return TCL_ERROR;
    }
    Unshared dict = Unshared::CopyIfShared(currentPtr);

    /* Not ChangeAtPathEnd of keyPath.cpp: many keys change here, and the path may be empty or gone. */
    Tcl_Obj *targetPtr = dict.get();
    if (pathLength > 0) {
        const int flags = DICT_PATH_UPDATE | DICT_PATH_EXISTS;
        targetPtr = TclTraceDictPath(nullptr, dict.get(), pathLength, path, flags);
        if (targetPtr == nullptr) {
            DiscardBodyOutcome(interp);
            (void) TclTraceDictPath(interp, dict.get(), pathLength, path, flags);
            return TCL_ERROR;
        }
        if (targetPtr == DICT_PATH_NON_EXISTENT) {
            return bodyCode;
        }
    }

    /* Converted and unshared: these cannot fail. */
    for (int i = 0; i < vars.count; i++) {
        int code = (values.Get(i) == nullptr)
                       ? Tcl_DictObjRemove(nullptr, targetPtr, vars.Key(i))
                       : Tcl_DictObjPut(nullptr, targetPtr, vars.Key(i), values.Get(i));
        if (NEVER(code != TCL_OK)) {
            return TCL_ERROR;
        }
    }
    if (pathLength > 0) {
        InvalidateDictChain(targetPtr);
    }

    if (StoreDictInVariable(interp, dictVar, dict.HandOver(), StoredValue::kLeaveResult)
        != TCL_OK) {
        KeepOnlyMessage(interp);
        return TCL_ERROR;
    }
    return bodyCode;
}
