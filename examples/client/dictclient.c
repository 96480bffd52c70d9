/*
 * dictclient.c --
 *
 *	A small Tcl extension that uses the dictionary C interface of package
 *	"dict" through its stub table, as any compiled client would.  It is
 *	built against the installed kit (dict.h, libdictstub, the host's Tcl
 *	stub library) and loaded beside the dict package into a stock tclsh:
 *
 *	    package require dictclient
 *	    dictclient::count     dictionary            number of entries
 *	    dictclient::invert    dictionary            value -> list of keys
 *	    dictclient::unflatten dictionary ?sep?      "a.b" keys -> nested
 *	    dictclient::findvalue dictionary value      a key holding value
 *	    dictclient::remove    dictionary key ?key ...?   drop a key path
 *
 *	None of them changes its argument: results are new values.
 */

#ifndef USE_TCL_STUBS
#  define USE_TCL_STUBS 1
#endif
#ifndef USE_DICT_STUBS
#  define USE_DICT_STUBS 1
#endif

#include <tcl.h>
#include <string.h>
#include "dict.h"

#define DICTCLIENT_VERSION "1.0"

/*
 * dictclient::count dictionary
 *
 * Sets the result to the number of entries (Tcl_DictObjSize).  A value
 * that is no dictionary gives the conversion's error.
 */
static int
CountCmd(ClientData clientData, Tcl_Interp *interp, int objc,
         Tcl_Obj *const objv[])
{
    int size;

    (void) clientData;
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "dictionary");
        return TCL_ERROR;
    }
    if (Tcl_DictObjSize(interp, objv[1], &size) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewIntObj(size));
    return TCL_OK;
}

/*
 * dictclient::invert dictionary
 *
 * Sets the result to a new dictionary that maps every value of the
 * argument to the list of keys holding it.  Walks the argument with a
 * search (Tcl_DictObjFirst/Next); builds the result with Tcl_NewDictObj,
 * Tcl_DictObjGet and Tcl_DictObjPut.  The lists of keys are private to
 * the result, so appending to them in place is safe.
 */
static int
InvertCmd(ClientData clientData, Tcl_Interp *interp, int objc,
          Tcl_Obj *const objv[])
{
    DictSearch search;
    Tcl_Obj *key, *value, *keys, *result;
    int done;

    (void) clientData;
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "dictionary");
        return TCL_ERROR;
    }
    if (Tcl_DictObjFirst(interp, objv[1], &search, &key, &value,
            &done) != TCL_OK) {
        return TCL_ERROR;
    }
    result = Tcl_NewDictObj();
    for (; !done; Tcl_DictObjNext(&search, &key, &value, &done)) {
        Tcl_DictObjGet(NULL, result, value, &keys);
        if (keys == NULL) {
            keys = Tcl_NewListObj(1, &key);
            Tcl_DictObjPut(NULL, result, value, keys);
        } else {
            Tcl_ListObjAppendElement(NULL, keys, key);
            Tcl_InvalidateStringRep(result);
        }
    }
    Tcl_SetObjResult(interp, result);
    return TCL_OK;
}

/*
 * dictclient::unflatten dictionary ?separator?
 *
 * Sets the result to a new nested dictionary: each key of the argument is
 * split at the separator (default ".") into a key path, and its value is
 * stored at that path with Tcl_DictObjPutKeyList, which makes the missing
 * levels.  Fails, finishing the search early with Tcl_DictObjDone, when a
 * path runs through a value that is no dictionary.
 */
static int
UnflattenCmd(ClientData clientData, Tcl_Interp *interp, int objc,
             Tcl_Obj *const objv[])
{
    DictSearch search;
    Tcl_Obj *key, *value, *path, *result, **keyv;
    const char *sep = ".";
    int done, keyc;

    (void) clientData;
    if (objc != 2 && objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "dictionary ?separator?");
        return TCL_ERROR;
    }
    if (objc == 3) {
        sep = Tcl_GetString(objv[2]);
        if (*sep == '\0') {
            Tcl_SetObjResult(interp,
                    Tcl_NewStringObj("empty separator", -1));
            return TCL_ERROR;
        }
    }
    if (Tcl_DictObjFirst(interp, objv[1], &search, &key, &value,
            &done) != TCL_OK) {
        return TCL_ERROR;
    }
    result = Tcl_NewDictObj();
    Tcl_IncrRefCount(result);
    for (; !done; Tcl_DictObjNext(&search, &key, &value, &done)) {
        const char *start = Tcl_GetString(key), *end;
        size_t sepLen = strlen(sep);

        path = Tcl_NewListObj(0, NULL);
        Tcl_IncrRefCount(path);
        while ((end = strstr(start, sep)) != NULL) {
            Tcl_ListObjAppendElement(NULL, path,
                    Tcl_NewStringObj(start, (int) (end - start)));
            start = end + sepLen;
        }
        Tcl_ListObjAppendElement(NULL, path, Tcl_NewStringObj(start, -1));
        Tcl_ListObjGetElements(NULL, path, &keyc, &keyv);
        if (Tcl_DictObjPutKeyList(interp, result, keyc, keyv,
                value) != TCL_OK) {
            Tcl_DecrRefCount(path);
            Tcl_DictObjDone(&search);
            Tcl_DecrRefCount(result);
            return TCL_ERROR;
        }
        Tcl_DecrRefCount(path);
    }
    Tcl_SetObjResult(interp, result);
    Tcl_DecrRefCount(result);
    return TCL_OK;
}

/*
 * dictclient::findvalue dictionary value
 *
 * Sets the result to a key whose value has the given string, or to the
 * empty string when there is none.  Stops the search at the first match
 * with Tcl_DictObjDone.
 */
static int
FindValueCmd(ClientData clientData, Tcl_Interp *interp, int objc,
             Tcl_Obj *const objv[])
{
    DictSearch search;
    Tcl_Obj *key, *value;
    const char *wanted;
    int done;

    (void) clientData;
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "dictionary value");
        return TCL_ERROR;
    }
    if (Tcl_DictObjFirst(interp, objv[1], &search, &key, &value,
            &done) != TCL_OK) {
        return TCL_ERROR;
    }
    wanted = Tcl_GetString(objv[2]);
    for (; !done; Tcl_DictObjNext(&search, &key, &value, &done)) {
        if (strcmp(Tcl_GetString(value), wanted) == 0) {
            Tcl_SetObjResult(interp, key);
            Tcl_DictObjDone(&search);
            return TCL_OK;
        }
    }
    Tcl_ResetResult(interp);
    return TCL_OK;
}

/*
 * dictclient::remove dictionary key ?key ...?
 *
 * Sets the result to a copy of the dictionary without the entry at the
 * key path: Tcl_DictObjRemove for one key, Tcl_DictObjRemoveKeyList for
 * a longer path (whose inner keys must exist).
 */
static int
RemoveCmd(ClientData clientData, Tcl_Interp *interp, int objc,
          Tcl_Obj *const objv[])
{
    Tcl_Obj *copy;
    int code;

    (void) clientData;
    if (objc < 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "dictionary key ?key ...?");
        return TCL_ERROR;
    }
    copy = Tcl_DuplicateObj(objv[1]);
    Tcl_IncrRefCount(copy);
    if (objc == 3) {
        code = Tcl_DictObjRemove(interp, copy, objv[2]);
    } else {
        code = Tcl_DictObjRemoveKeyList(interp, copy, objc - 2, objv + 2);
    }
    if (code == TCL_OK) {
        Tcl_SetObjResult(interp, copy);
    }
    Tcl_DecrRefCount(copy);
    return code;
}

/*
 * Called by `load`.  Binds Tcl's stub table, then the dict package's
 * (requiring dict 8.5 or a later 8.x), creates the commands and provides
 * package dictclient.
 */
DLLEXPORT int
Dictclient_Init(Tcl_Interp *interp)
{
    if (Tcl_InitStubs(interp, "8.4", 0) == NULL) {
        return TCL_ERROR;
    }
    if (Dict_InitStubs(interp, "8.5", 0) == NULL) {
        return TCL_ERROR;
    }
    Tcl_CreateObjCommand(interp, "dictclient::count", CountCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "dictclient::invert", InvertCmd, NULL,
            NULL);
    Tcl_CreateObjCommand(interp, "dictclient::unflatten", UnflattenCmd,
            NULL, NULL);
    Tcl_CreateObjCommand(interp, "dictclient::findvalue", FindValueCmd,
            NULL, NULL);
    Tcl_CreateObjCommand(interp, "dictclient::remove", RemoveCmd, NULL,
            NULL);
    return Tcl_PkgProvide(interp, "dictclient", DICTCLIENT_VERSION);
}
