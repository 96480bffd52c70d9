/*
 * dict.h --
 *
 *	Public interface of the "dict" package: a dictionary value type for
 *	Tcl 8.4 and later 8.x interpreters, and the C functions that work on
 *	it.  Usable from C and from C++.
 *
 *	Two ways to reach the interface:
 *
 *	  - Link against the library and call the functions by name.  Include
 *	    this header before <tcl.h>: it includes <tcl.h> itself and keeps
 *	    the host's same-named declarations out of the way.
 *
 *	  - Define USE_DICT_STUBS, link the client stub library (libdictstub)
 *	    and call Dict_InitStubs() from the extension's init function.  The
 *	    names below then go through the table that the package provides,
 *	    on any host, and the header may be included before or after
 *	    <tcl.h>.
 *
 *	Entries of a dictionary have no order of their own: listings,
 *	searches and string forms follow the order of its hash table.
 */

#ifndef DICT_H_INCLUDED
#define DICT_H_INCLUDED

#define DICT_PACKAGE_NAME    "dict"
#include "dictVersion.h"         /* DICT_PACKAGE_VERSION */

/*
 * Hosts of 8.5 and later declare functions with the names of this interface
 * (and a search record of another layout).  When this header is the first
 * to include <tcl.h>, those declarations and their stub macros are parked
 * under scratch names and then dropped again, so that the names below refer
 * to this package.
 */

#if !defined(_TCL)
#  define Tcl_DictObjPut           DictHostParked_DictObjPut
#  define Tcl_DictObjGet           DictHostParked_DictObjGet
#  define Tcl_DictObjRemove        DictHostParked_DictObjRemove
#  define Tcl_DictObjSize          DictHostParked_DictObjSize
#  define Tcl_DictObjFirst         DictHostParked_DictObjFirst
#  define Tcl_DictObjNext          DictHostParked_DictObjNext
#  define Tcl_DictObjDone          DictHostParked_DictObjDone
#  define Tcl_DictObjPutKeyList    DictHostParked_DictObjPutKeyList
#  define Tcl_DictObjRemoveKeyList DictHostParked_DictObjRemoveKeyList
#  define Tcl_NewDictObj           DictHostParked_NewDictObj
#  define Tcl_DbNewDictObj         DictHostParked_DbNewDictObj
#  include <tcl.h>
#  define DICT_HOST_NAMES_PARKED 1
#elif !defined(USE_DICT_STUBS)
#  if TCL_MAJOR_VERSION > 8 || (TCL_MAJOR_VERSION == 8 && TCL_MINOR_VERSION >= 5)
#    error "include dict.h before tcl.h, or define USE_DICT_STUBS"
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

#if defined(BUILD_dict) && defined(__GNUC__)
#  define DICT_EXTERN extern __attribute__((visibility("default")))
#else
#  define DICT_EXTERN extern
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

#if defined(USE_DICT_STUBS) && !defined(BUILD_dict)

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

#endif /* USE_DICT_STUBS */

#ifdef __cplusplus
}
#endif

#endif /* DICT_H_INCLUDED */
