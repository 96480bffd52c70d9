/*
 * refs.h --
 *
 *	Reference ownership made visible in the types.  A plain Tcl_Obj *
 *	parameter or local is borrowed: somebody else keeps it alive.  The two
 *	holders below own something, and say so in their names:
 *
 *	  OwnedRef  one reference count taken on a value, given back when the
 *	            holder goes out of scope.
 *	  Unshared  the value a changing operation may alter: the caller's own
 *	            unshared value, or a private duplicate of a shared one that
 *	            the holder frees unless it is handed over.
 *
 *	Neither allocates; both are free at run time beyond the counting that
 *	the rules ask for anyway.
 */

#ifndef DICT_COMMAND_REFS_H
#define DICT_COMMAND_REFS_H

#include "dict.h"

#include <assert.h>

/* Give back one reference to objPtr; the last one frees it.  Both holders end here. */
inline void GiveBack(Tcl_Obj *objPtr)
{
    Tcl_DecrRefCount(objPtr);
}

class OwnedRef {
public:
    /* Take a new reference to objPtr. */
    static OwnedRef Take(Tcl_Obj *objPtr)
    {
        Tcl_IncrRefCount(objPtr);
        return OwnedRef(objPtr);
    }

    /* Holds nothing yet. */
    OwnedRef() : obj_(nullptr) {}

    OwnedRef(OwnedRef &&other) noexcept : obj_(other.obj_)
    {
        other.obj_ = nullptr;
    }
    OwnedRef(const OwnedRef &) = delete;
    OwnedRef &operator=(const OwnedRef &) = delete;

    /*
     * Takes over other's reference, then gives back what this held (a
     * holder moved onto itself ends up empty, its reference given back).
     */
    OwnedRef &operator=(OwnedRef &&other) noexcept
    {
        OwnedRef held(obj_);  /* gives back what this held, on return */
        obj_ = other.obj_;
        other.obj_ = nullptr;
        return *this;
    }

    ~OwnedRef() { Drop(); }

    Tcl_Obj *get() const { return obj_; }

private:
    /* Give the reference back, if there is one. */
    void Drop()
    {
        if (obj_ != nullptr) {
            Tcl_Obj *objPtr = obj_;
            obj_ = nullptr;
            GiveBack(objPtr);
        }
    }

    explicit OwnedRef(Tcl_Obj *objPtr) : obj_(objPtr) {}
    Tcl_Obj *obj_;
};

class Unshared {
public:
    /*
     * The value to change in place of valuePtr: valuePtr itself when it is
     * unshared (borrowed: its holder keeps it), else a duplicate that this
     * holder owns until HandOver().
     */
    static Unshared CopyIfShared(Tcl_Obj *valuePtr)
    {
        if (Tcl_IsShared(valuePtr)) {
            return Unshared(Tcl_DuplicateObj(valuePtr), true);
        }
        return Unshared(valuePtr, false);
    }

    /* A new value with no references yet; owned until HandOver(). */
    static Unshared Fresh(Tcl_Obj *newPtr)
    {
        return Unshared(newPtr, true);
    }

    Unshared(Unshared &&other) noexcept
        : obj_(other.obj_), owned_(other.owned_)
    {
        other.owned_ = false;
    }
    Unshared(const Unshared &) = delete;
    Unshared &operator=(const Unshared &) = delete;
    Unshared &operator=(Unshared &&) = delete;

    /* A value still owned here has no holder at all: it is freed. */
    ~Unshared()
    {
        if (owned_) {
            assert(obj_->refCount == 0);
            GiveBack(obj_);
        }
    }

    Tcl_Obj *get() const { return obj_; }

    /*
     * True while the holder owns the value (a duplicate, or a value made
     * fresh) and frees it unless it is handed over; false for the caller's
     * own value, which is changed in place and stays where it was.
     */
    bool ownsValue() const { return owned_; }

    /*
     * The value passes to whoever takes the next reference (a variable, the
     * interpreter's result, a dictionary entry).  The holder forgets it.
     */
    Tcl_Obj *HandOver()
    {
        owned_ = false;
        return obj_;
    }

private:
    Unshared(Tcl_Obj *objPtr, bool owned) : obj_(objPtr), owned_(owned) {}
    Tcl_Obj *obj_;
    bool owned_;
};

#endif /* DICT_COMMAND_REFS_H */
