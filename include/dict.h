/*
 * dict.h --
 *
 *	Public interface of the "dict" package: a dictionary value type for
 *	Tcl 8.4 and later 8.x interpreters, and the C functions that work on
 *	it.  Usable from C and from C++.
 *
 *	Two ways to reach the interface:
 *
 *	  - Define USE_DICT_STUBS, link the client stub library (libdictstub)
 *	    and call Dict_InitStubs() from the extension's init function, after
 *	    Tcl_InitStubs().  The names below then go through the table that
 *	    the package provides, on any host, and the header may be included
 *	    before or after <tcl.h>.
 *
 *	  - Link against the library and call the functions by name.  On a host
 *	    of 8.5 or later include this header before <tcl.h>: it includes
 *	    <tcl.h> itself and keeps the host's same-named declarations out of
 *	    the way.
 *
 *	Either way the search record is DictSearch, also known by the name
 *	that code written for the 8.5 interface uses, Tcl_DictSearch.
 *
 *	Entries of a dictionary have no order of their own: listings,
 *	searches and string forms follow the order of its hash table.
 */

#ifndef DICT_H_INCLUDED
#define DICT_H_INCLUDED

#define DICT_PACKAGE_NAME    "dict"
#include "dictVersion.h"         /* DICT_PACKAGE_VERSION */

/*
 * Which of the two ways this file serves: the names below as calls through
 * the table (USE_DICT_STUBS, for a client), or as the functions that the
 * library exports (the library itself, and programs that link it).
 */
#if defined(USE_DICT_STUBS) && !defined(BUILD_dict)
#  define DICT_THROUGH_TABLE 1
#endif

/*
 * Hosts of 8.5 and later declare, in <tcl.h>, a search record Tcl_DictSearch
 * of another layout than ours, and functions with the names of this
 * interface (with USE_TCL_STUBS also macros of those names that call
 * through the host's own stub table).  After this header, whatever the
 * order of the two includes:
 *
 *   - Tcl_DictSearch names our record, DictSearch, on every host, so that
 *     code written for the 8.5 interface hands our functions a record of
 *     the size they fill.  When this header is the first to include
 *     <tcl.h>, the host's record is parked under a scratch name; when
 *     <tcl.h> came first, its record keeps its name in the host's own
 *     declarations only.
 *   - The function names are ours: through the table they are macros that
 *     replace the host's (whose declarations stay, unused).  Declared as
 *     our exported functions they must not meet the host's declarations,
 *     which this header parks under scratch names too; so this way the
 *     header must be the first to include <tcl.h> on an 8.5 or later host.
 *     There, with USE_TCL_STUBS, the host's headers define each parked name
 *     again as a stub macro.  So that they do it without a warning about
 *     the redefinition, this header then makes itself a system header (GCC
 *     and clang; <tcl.h>, included from it, is one too) or turns the
 *     warning off around the include (MSVC); the macros are dropped below.
 */
#if !defined(_TCL)
#  define Tcl_DictSearch           DictHostParked_DictSearch
#  if !defined(DICT_THROUGH_TABLE)
#    define Tcl_DictObjPut           DictHostParked_DictObjPut
#    define Tcl_DictObjGet           DictHostParked_DictObjGet
#    define Tcl_DictObjRemove        DictHostParked_DictObjRemove
#    define Tcl_DictObjSize          DictHostParked_DictObjSize
#    define Tcl_DictObjFirst         DictHostParked_DictObjFirst
#    define Tcl_DictObjNext          DictHostParked_DictObjNext
#    define Tcl_DictObjDone          DictHostParked_DictObjDone
#    define Tcl_DictObjPutKeyList    DictHostParked_DictObjPutKeyList
#    define Tcl_DictObjRemoveKeyList DictHostParked_DictObjRemoveKeyList
#    define Tcl_NewDictObj           DictHostParked_NewDictObj
#    define Tcl_DbNewDictObj         DictHostParked_DbNewDictObj
#    if defined(USE_TCL_STUBS) && defined(__GNUC__)
#      pragma GCC system_header
#    endif
#    if defined(USE_TCL_STUBS) && defined(_MSC_VER)
#      pragma warning(push)
#      pragma warning(disable: 4005)  /* macro redefinition */
#    endif
#  endif
#  include <tcl.h>
#  if !defined(DICT_THROUGH_TABLE) && defined(USE_TCL_STUBS) && defined(_MSC_VER)
#    pragma warning(pop)
#  endif
#  undef Tcl_DictSearch
#elif !defined(DICT_THROUGH_TABLE)
#  if TCL_MAJOR_VERSION > 8 || (TCL_MAJOR_VERSION == 8 && TCL_MINOR_VERSION >= 5)
#    error "dict.h: this Tcl's tcl.h declares functions of the same names; include dict.h before tcl.h, or define USE_DICT_STUBS"
#  endif
#endif

#undef Tcl_DictObjPut
#undef Tcl_DictObjGet
#undef Tcl_DictObjRemove
#undef Tcl_DictObjSize
#undef Tcl_DictObjFirst
#undef Tcl_DictObjNext
#undef Tcl_DictObjDone
#undef Tcl_DictObjPutKeyList
#undef Tcl_DictObjRemoveKeyList
#undef Tcl_NewDictObj
#undef Tcl_DbNewDictObj

#ifdef __cplusplus
extern "C" {
#endif

/*
 * How the exported names are declared, as Tcl's own headers declare its
 * (DLLEXPORT and DLLIMPORT come from <tcl.h>): exported from the library
 * when building it (on Windows a DLL export, elsewhere default visibility
 * under -fvisibility=hidden); imported from the DLL by a program that links
 * it by name.  Through the table nothing is imported: the names below are
 * then the table pointer and Dict_InitStubs of the static stub library.
 */
#if defined(BUILD_dict)
#  define DICT_EXTERN extern DLLEXPORT
#else
#  define DICT_EXTERN extern DLLIMPORT
#endif

struct Dict;

/*
 * The caller-owned record of a search over a dictionary.  Its fields belong
 * to the package; a caller only hands it to Tcl_DictObjFirst, -Next and
 * -Done.  While a search is active it keeps the dictionary's entries alive.
 */
typedef struct DictSearch {
    Tcl_HashSearch hashSearch;   /* position in the dictionary's table */
    int epoch;                   /* dictionary's change count at the start;
                                  * -1 once the search is finished */
    struct Dict *dictionaryPtr;  /* record being walked */
} DictSearch;

/*
 * The name that code written for the 8.5 interface gives the record.  A
 * macro, not a typedef: a host's <tcl.h> included earlier has already
 * typedef'd the name to its own record.
 */
#define Tcl_DictSearch DictSearch

/*
 * Flags of TclTraceDictPath.
 */
#define DICT_PATH_READ    0  /* follow the path; a missing key is an error */
#define DICT_PATH_UPDATE  1  /* prepare a change along the path */
#define DICT_PATH_EXISTS  2  /* a missing key yields DICT_PATH_NON_EXISTENT */
#define DICT_PATH_CREATE  5  /* update, and make missing levels */

/* What TclTraceDictPath returns for a missing key under DICT_PATH_EXISTS. */
#define DICT_PATH_NON_EXISTENT ((Tcl_Obj *) (void *) 1)

/*
 * The exported table, the client data of package "dict".  Slot order is
 * fixed; a client checks `magic` (TCL_STUB_MAGIC) before using it.
 */
typedef struct DictStubs {
    int magic;
    const void *hooks;  /* always NULL */
    int (*tcl_DictObjPut)(Tcl_Interp *interp, Tcl_Obj *dictPtr,
                          Tcl_Obj *keyPtr, Tcl_Obj *valuePtr);
    int (*tcl_DictObjGet)(Tcl_Interp *interp, Tcl_Obj *dictPtr,
                          Tcl_Obj *keyPtr, Tcl_Obj **valuePtrPtr);
    int (*tcl_DictObjRemove)(Tcl_Interp *interp, Tcl_Obj *dictPtr,
                             Tcl_Obj *keyPtr);
    int (*tcl_DictObjSize)(Tcl_Interp *interp, Tcl_Obj *dictPtr,
                           int *sizePtr);
    int (*tcl_DictObjFirst)(Tcl_Interp *interp, Tcl_Obj *dictPtr,
                            DictSearch *searchPtr, Tcl_Obj **keyPtrPtr,
                            Tcl_Obj **valuePtrPtr, int *donePtr);
    void (*tcl_DictObjNext)(DictSearch *searchPtr, Tcl_Obj **keyPtrPtr,
                            Tcl_Obj **valuePtrPtr, int *donePtr);
    void (*tcl_DictObjDone)(DictSearch *searchPtr);
    int (*tcl_DictObjPutKeyList)(Tcl_Interp *interp, Tcl_Obj *dictPtr,
                                 int keyc, Tcl_Obj *const *keyv,
                                 Tcl_Obj *valuePtr);
    int (*tcl_DictObjRemoveKeyList)(Tcl_Interp *interp, Tcl_Obj *dictPtr,
                                    int keyc, Tcl_Obj *const *keyv);
    Tcl_Obj *(*tcl_NewDictObj)(void);
    Tcl_Obj *(*tcl_DbNewDictObj)(const char *file, int line);
} DictStubs;

#if defined(DICT_THROUGH_TABLE)

/*
 * Client stub kit: every name goes through the table that Dict_InitStubs
 * fetched from the package.
 */
extern const DictStubs *dictStubsPtr;
const char *Dict_InitStubs(Tcl_Interp *interp, const char *version,
                           int exact);

#define Tcl_DictObjPut           (dictStubsPtr->tcl_DictObjPut)
#define Tcl_DictObjGet           (dictStubsPtr->tcl_DictObjGet)
#define Tcl_DictObjRemove        (dictStubsPtr->tcl_DictObjRemove)
#define Tcl_DictObjSize          (dictStubsPtr->tcl_DictObjSize)
#define Tcl_DictObjFirst         (dictStubsPtr->tcl_DictObjFirst)
#define Tcl_DictObjNext          (dictStubsPtr->tcl_DictObjNext)
#define Tcl_DictObjDone          (dictStubsPtr->tcl_DictObjDone)
#define Tcl_DictObjPutKeyList    (dictStubsPtr->tcl_DictObjPutKeyList)
#define Tcl_DictObjRemoveKeyList (dictStubsPtr->tcl_DictObjRemoveKeyList)
#define Tcl_NewDictObj           (dictStubsPtr->tcl_NewDictObj)
#define Tcl_DbNewDictObj         (dictStubsPtr->tcl_DbNewDictObj)

#else /* direct linking */

DICT_EXTERN int Dict_Init(Tcl_Interp *interp);
DICT_EXTERN int Tcl_DictObjCmd(ClientData clientData, Tcl_Interp *interp,
                               int objc, Tcl_Obj *const objv[]);

DICT_EXTERN Tcl_ObjType tclDictType;
DICT_EXTERN const DictStubs dictStubs;

DICT_EXTERN Tcl_Obj *Tcl_NewDictObj(void);
DICT_EXTERN Tcl_Obj *Tcl_DbNewDictObj(const char *file, int line);

DICT_EXTERN int Tcl_DictObjPut(Tcl_Interp *interp, Tcl_Obj *dictPtr,
                               Tcl_Obj *keyPtr, Tcl_Obj *valuePtr);
DICT_EXTERN int Tcl_DictObjGet(Tcl_Interp *interp, Tcl_Obj *dictPtr,
                               Tcl_Obj *keyPtr, Tcl_Obj **valuePtrPtr);
DICT_EXTERN int Tcl_DictObjRemove(Tcl_Interp *interp, Tcl_Obj *dictPtr,
                                  Tcl_Obj *keyPtr);
DICT_EXTERN int Tcl_DictObjSize(Tcl_Interp *interp, Tcl_Obj *dictPtr,
                                int *sizePtr);

DICT_EXTERN int Tcl_DictObjFirst(Tcl_Interp *interp, Tcl_Obj *dictPtr,
                                 DictSearch *searchPtr, Tcl_Obj **keyPtrPtr,
                                 Tcl_Obj **valuePtrPtr, int *donePtr);
DICT_EXTERN void Tcl_DictObjNext(DictSearch *searchPtr, Tcl_Obj **keyPtrPtr,
                                 Tcl_Obj **valuePtrPtr, int *donePtr);
DICT_EXTERN void Tcl_DictObjDone(DictSearch *searchPtr);

DICT_EXTERN Tcl_Obj *TclTraceDictPath(Tcl_Interp *interp, Tcl_Obj *dictPtr,
                                      int keyc, Tcl_Obj *const *keyv,
                                      int flags);
DICT_EXTERN int Tcl_DictObjPutKeyList(Tcl_Interp *interp, Tcl_Obj *dictPtr,
                                      int keyc, Tcl_Obj *const *keyv,
                                      Tcl_Obj *valuePtr);
DICT_EXTERN int Tcl_DictObjRemoveKeyList(Tcl_Interp *interp,
                                         Tcl_Obj *dictPtr, int keyc,
                                         Tcl_Obj *const *keyv);

#endif /* DICT_THROUGH_TABLE */

#ifdef __cplusplus
}
#endif

#endif /* DICT_H_INCLUDED */
