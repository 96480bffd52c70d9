/*
 * host.h --
 *
 *	The embedding host of the C interface tests.  Every test gets a fresh
 *	interpreter of the host's Tcl library with package "dict" loaded from
 *	the build tree (TCLLIBPATH), and reaches the library only as a
 *	compiled client would: through the DictStubs table that the package
 *	hands out, and through dlsym for the exported names without a slot.
 *	The test program never links against the library.
 *
 *	value/record.h is included for the layout of the Dict record only, so
 *	that tests can read a record's epoch, refCount and chain.
 */

#ifndef DICT_TESTS_C_HOST_H
#define DICT_TESTS_C_HOST_H

#include "dict.h"          /* first: parks the host's same-named names */
#include "value/record.h"  /* struct Dict, for inspection only */

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

/*
 * None of the package's names may be reached by name from here: the
 * program does not link the library, and the host exports functions of the
 * same names that must never be called by mistake.
 */
#pragma GCC poison Tcl_NewDictObj Tcl_DbNewDictObj Tcl_DictObjPut \
    Tcl_DictObjGet Tcl_DictObjRemove Tcl_DictObjSize Tcl_DictObjFirst \
    Tcl_DictObjNext Tcl_DictObjDone Tcl_DictObjPutKeyList \
    Tcl_DictObjRemoveKeyList TclTraceDictPath Tcl_DictObjCmd Dict_Init \
    dictStubs tclDictType

/* The table of the package, set by every DictTest before its body runs. */
extern const DictStubs *T;

/* Tcl_GetObjType("dict") at program start, before our package loaded. */
extern const Tcl_ObjType *hostDictTypeAtStart;

typedef Tcl_Obj *TraceFn(Tcl_Interp *, Tcl_Obj *, int, Tcl_Obj *const *, int);
typedef int InitFn(Tcl_Interp *);

/*
 * One reference to a value, taken at construction and given back at
 * destruction.  Converts to the plain pointer, which stays borrowed.
 */
class Ref {
public:
    explicit Ref(Tcl_Obj *objPtr) : obj_(objPtr) { Tcl_IncrRefCount(obj_); }
    Ref(const char *string) : Ref(Tcl_NewStringObj(string, -1)) {}
    Ref(const Ref &other) : Ref(other.obj_) {}
    Ref &operator=(const Ref &) = delete;
    ~Ref() { Tcl_DecrRefCount(obj_); }
    Tcl_Obj *get() const { return obj_; }
    operator Tcl_Obj *() const { return obj_; }
    Tcl_Obj *operator->() const { return obj_; }

private:
    Tcl_Obj *obj_;
};

typedef std::map<std::string, std::string> Pairs;

/* A new value holding a copy of the string (reference count 0). */
Tcl_Obj *Str(const std::string &s);

/* Our dictionary type: the type of a value that slot 10 makes. */
const Tcl_ObjType *OurType();

/* The host's list type. */
const Tcl_ObjType *ListType();

/* The record of a value of our type (the test fails if it is not ours). */
Dict *Rec(Tcl_Obj *objPtr);

/* A new dictionary (through the table) holding the given entries. */
Ref MakeDict(const Pairs &pairs);

/* The entries of a dictionary, read through a search of the table. */
Pairs Contents(Tcl_Obj *dictPtr);

/* A stored value (borrowed), or NULL; through slot 2 without interp. */
Tcl_Obj *Lookup(Tcl_Obj *dictPtr, const char *key);

/*
 * The elements of a string as the host's list parser reads them, taken
 * from a fresh copy of the string so no cached form is reused.
 */
std::vector<std::string> ListElements(const std::string &s);

/* Alternating keys and values, as a map; duplicates are a test failure. */
Pairs PairsOf(const std::vector<std::string> &elements);

/* The message the host's list parser leaves for a malformed list. */
std::string ListParserMessage(Tcl_Interp *interp, const char *text);

/* The interpreter's result as a string. */
std::string Result(Tcl_Interp *interp);

/* An exported name of the loaded library (dlopen RTLD_NOLOAD + dlsym). */
void *Sym(const char *name);

/*
 * What the host's own Tcl library exports under a name, or NULL: hosts from
 * 8.5 on export functions named like ours, 8.4 exports none.
 */
void *HostSym(const char *name);

/*
 * True when the host's own list quoting protects a leading "#" of a list's
 * first element (8.5 on: "{#a} 1"); 8.4 writes it bare ("#a 1").
 */
bool HostListQuotesLeadingHash();

/*
 * A new interpreter of the host: Tcl_CreateInterp and Tcl_Init.  With
 * loadDict, package "dict" is required in it; the table it hands out is
 * stored in *tablePtr when that is not NULL.
 */
Tcl_Interp *NewHostInterp(bool loadDict, const DictStubs **tablePtr = nullptr);

/*
 * Fixture: an interpreter with our package and the table in T.
 */
class DictTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /* Set a recognisable result, to tell later whether it was touched. */
    void MarkResult() { Tcl_SetResult(interp, const_cast<char *>("untouched"), TCL_STATIC); }

    Tcl_Interp *interp = nullptr;
};

#endif /* DICT_TESTS_C_HOST_H */
