/*
 * embed.h --
 *
 *	The embedding host of every program that tests the library from the
 *	outside: the C interface tests (tests/c), the reliability programs
 *	(tests/reliability) and the fuzz targets (fuzz).  Each program links
 *	the host's Tcl library, makes interpreters of its own and loads
 *	package "dict" into them from the build tree, then reaches the package
 *	only as a compiled client would: through the DictStubs table that
 *	`package require` hands out, and through the system's loader (dlsym,
 *	GetProcAddress) for the exported names without a slot.  No program links against the library.
 *
 *	The library is found through the environment variable DICT_LIBRARY,
 *	else through the path compiled into embed.cpp as DICT_DEFAULT_LIBRARY
 *	(see embed.cmake).
 *
 *	Ownership is spelled out in the types: a Ref owns one reference to a
 *	value and gives it back when it goes; a plain Tcl_Obj * is borrowed.
 */

#ifndef DICT_TESTS_EMBED_H
#define DICT_TESTS_EMBED_H

#include "dict.h"  /* first: parks the host's same-named declarations */

#include <map>
#include <string>
#include <vector>

/*
 * None of the package's names may be reached by name from here: the
 * programs do not link the library, and hosts from 8.5 on export functions
 * of the same names that must never be called by mistake.
 */
#pragma GCC poison Tcl_NewDictObj Tcl_DbNewDictObj Tcl_DictObjPut \
    Tcl_DictObjGet Tcl_DictObjRemove Tcl_DictObjSize Tcl_DictObjFirst \
    Tcl_DictObjNext Tcl_DictObjDone Tcl_DictObjPutKeyList \
    Tcl_DictObjRemoveKeyList TclTraceDictPath Tcl_DictObjCmd Dict_Init \
    dictStubs tclDictType

namespace embed {

/* The exported functions without a slot in the table. */
typedef Tcl_Obj *TraceFn(Tcl_Interp *, Tcl_Obj *, int, Tcl_Obj *const *, int);
typedef int InitFn(Tcl_Interp *);

/*
 * One reference to a value, taken at construction and given back at
 * destruction.  Moves (out of a function, into a container), never copies
 * and is never assigned: a second holder takes a reference of its own,
 * Ref other(ref.get()).  The value is reached through get() (or ->);
 * nothing converts to a plain pointer unasked.
 */
class Ref {
public:
    explicit Ref(Tcl_Obj *objPtr) : obj_(objPtr) { Tcl_IncrRefCount(obj_); }

    /* A new value holding a copy of the string. */
    explicit Ref(const char *string) : Ref(Tcl_NewStringObj(string, -1)) {}

    /* The reference passes to the new holder; other holds nothing after. */
    Ref(Ref &&other) noexcept : obj_(other.obj_) { other.obj_ = nullptr; }

    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;

    ~Ref()
    {
        if (obj_ != nullptr) {
            Tcl_DecrRefCount(obj_);
        }
    }

    /* The value, borrowed from this holder; NULL once moved from. */
    Tcl_Obj *get() const { return obj_; }
    Tcl_Obj *operator->() const { return obj_; }

private:
    Tcl_Obj *obj_;
};

/* Keys and their values, as the tests' models keep them. */
typedef std::map<std::string, std::string> Pairs;

/* A new value holding exactly these bytes (reference count 0). */
Tcl_Obj *Str(const std::string &s);

/* The string form of a value, all of its bytes. */
std::string StringOf(Tcl_Obj *objPtr);

/*
 * The host's list parser on a fresh copy of text, so that no cached form
 * is reused.  Returns whether text is a list; its elements are stored in
 * *elementsPtr (left empty otherwise) when that is not NULL.  For a text
 * that is no list, the parser's message in interp is stored in *messagePtr
 * when that is not NULL, read as the interpreter's string result reads
 * (up to a first zero byte), and the result is reset again.
 */
bool SplitList(Tcl_Interp *interp, const std::string &text,
               std::vector<std::string> *elementsPtr, std::string *messagePtr = nullptr);

/* The path of the library under test; "" when none is known. */
const char *LibraryPath();

/*
 * What a loaded shared object exports under a name, or NULL.  The object
 * is not loaded here; when it is not loaded, a message is stored in
 * *errorPtr (when that is not NULL).  A missing name is no error.
 */
void *SymIn(const char *file, const char *name, std::string *errorPtr = nullptr);

/* The file of the loaded library (or program) that holds an address; "" when none. */
std::string ObjectFileOf(const void *address);

/*
 * An exported name of the loaded library (LibraryPath()), or NULL with a
 * message in *errorPtr (when that is not NULL): no library known, the
 * library not loaded yet, or the name not exported.
 */
void *Sym(const char *name, std::string *errorPtr = nullptr);

/*
 * A new interpreter of the host (Tcl_CreateInterp, Tcl_Init) with package
 * "dict" loaded from LibraryPath() and required at exactly this version;
 * with byPackageIndex it is only required, and found through auto_path
 * (TCLLIBPATH) and pkgIndex.tcl as any script would find it.  Stores the
 * package's table in *tablePtr.  Makes sure that the table has the stub
 * magic and that the `dict` command is the package's.  Returns NULL, with
 * a message in *errorPtr (when that is not NULL), on any failure; the
 * interpreter is deleted then.  Tcl_FindExecutable must have run.
 */
Tcl_Interp *NewDictInterp(const DictStubs **tablePtr, std::string *errorPtr,
                          bool byPackageIndex = false);

/*
 * The resident set of this process in kB, or -1.  Reads into a fixed
 * buffer, so the reading itself allocates nothing that would be counted.
 */
long RssKB();

/* True when the process runs under valgrind or a sanitizer runtime. */
bool UnderInstrumentation();

}  // namespace embed

#endif /* DICT_TESTS_EMBED_H */
