/*
 * host.h --
 *
 *	What the C interface tests add to the shared embedding host
 *	(tests/embed/embed.h): every test gets a fresh interpreter of the
 *	host's Tcl library with package "dict" required from the build tree
 *	(TCLLIBPATH), and reaches the library only as a compiled client would:
 *	through the DictStubs table that the package hands out, and through
 *	the system's loader (dlsym, GetProcAddress) for the exported names
 *	without a slot.  The test program never links against the library.
 *	The helpers here report what goes wrong as test failures.
 *
 *	value/record.h is included for the layout of the Dict record only, so
 *	that tests can read a record's epoch, refCount and chain.
 */

#ifndef DICT_TESTS_C_HOST_H
#define DICT_TESTS_C_HOST_H

#include "dict.h"          /* first: parks the host's same-named names */
#include "value/record.h"  /* struct Dict, for inspection only */
#include "embed.h"         /* after record.h: poisons the package's names */

#include <gtest/gtest.h>

#include <string>
#include <vector>

using embed::InitFn;
using embed::Pairs;
using embed::Ref;
using embed::Str;
using embed::TraceFn;

/* The table of the package, set by every DictTest before its body runs. */
extern const DictStubs *T;

/* Tcl_GetObjType("dict") at program start, before our package loaded. */
extern const Tcl_ObjType *hostDictTypeAtStart;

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

/* An exported name of the loaded library; NULL is a test failure. */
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
