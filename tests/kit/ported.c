/*
 * ported.c --
 *
 *	A client extension written for the dictionary C interface of Tcl 8.5
 *	and later, as such extensions are written: it names its search records
 *	Tcl_DictSearch, ends searches early with Tcl_DictObjDone, walks nested
 *	dictionaries with one search per level, and changes key paths with
 *	Tcl_DictObjPutKeyList and Tcl_DictObjRemoveKeyList.  Ported to the
 *	kit the way such an extension is: dict.h included, Dict_InitStubs
 *	called after Tcl_InitStubs, nothing else changed.
 *
 *	    ported::find dictionary pattern      the first key matching pattern
 *	    ported::relation rows                a dictionary of rows as a
 *	                                         relation: {columns} {row v...}...
 *	    ported::flatten dictionary maxDepth  nested keys joined with "."
 *	    ported::set dictionary key ?key ...? value     a changed copy
 *	    ported::unset dictionary key ?key ...?         likewise
 *	    ported::records                      sizes of the search records
 *	    ported::linked dictionary            (by name) the package's data
 *
 *	Every search record is followed by guard bytes, which each command
 *	checks once its search is over: a record shorter than the one that the
 *	package fills shows as the error "search record overrun: ...", not as
 *	a damaged stack.
 *
 *	tests/kit/kit.sh builds it several ways:
 *
 *	    USE_DICT_STUBS       through the package's table (else by name)
 *	    PORTED_TCL_FIRST     <tcl.h> included before dict.h (else after)
 *	    PORTED_SHORT_RECORD  the canary: its records have the layout that
 *	                         <tcl.h> of 8.5 and later gives Tcl_DictSearch,
 *	                         as such a client had them before dict.h named
 *	                         the package's record so
 */

#ifdef PORTED_TCL_FIRST
#  include <tcl.h>
#  include "dict.h"
#else
#  include "dict.h"
#  include <tcl.h>
#endif
#include <string.h>

#define PORTED_VERSION "1.0"

/* The size of the interpreter's own search record (hostRecord.c). */
int PortedHostRecordSize(void);

#ifdef PORTED_SHORT_RECORD
typedef struct {
    void *next;
    int epoch;
    void *dictionaryPtr;
} SearchRecord;
#  define RECORD(g) ((Tcl_DictSearch *) (void *) &(g)->search)
#else
typedef Tcl_DictSearch SearchRecord;
#  define RECORD(g) (&(g)->search)
#endif

#define GUARD_BYTES 32
#define GUARD_FILL 0xA5

/* A search record and, right after it, the guard bytes. */
typedef struct {
    SearchRecord search;
    unsigned char guard[GUARD_BYTES];
} GuardedSearch;

/* Fill the guard bytes; returns the record to hand to Tcl_DictObjFirst. */
static Tcl_DictSearch *
Guard(GuardedSearch *g)
{
    memset(g->guard, GUARD_FILL, sizeof g->guard);
    return RECORD(g);
}

/*
 * Once a search is over: code unchanged when the guard bytes are intact,
 * else TCL_ERROR with the overrun's message (which replaces the result).
 */
static int
CheckGuard(Tcl_Interp *interp, const GuardedSearch *g, int code)
{
    size_t i;

    for (i = 0; i < sizeof g->guard; i++) {
        if (g->guard[i] != GUARD_FILL) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj("search record overrun:"
                    " the guard bytes after it were overwritten", -1));
            return TCL_ERROR;
        }
    }
    return code;
}

/*
 * ported::find dictionary pattern
 *
 * The first key, in the dictionary's order, that matches the glob
 * pattern, or the empty string.  Ends the search at the match.
 */
static int
FindCmd(ClientData clientData, Tcl_Interp *interp, int objc,
        Tcl_Obj *const objv[])
{
    GuardedSearch g;
    Tcl_DictSearch *search = Guard(&g);
    Tcl_Obj *key;
    const char *pattern;
    int done;

    (void) clientData;
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "dictionary pattern");
        return TCL_ERROR;
    }
    pattern = Tcl_GetString(objv[2]);
    if (Tcl_DictObjFirst(interp, objv[1], search, &key, NULL,
            &done) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_ResetResult(interp);
    for (; !done; Tcl_DictObjNext(search, &key, NULL, &done)) {
        if (Tcl_StringMatch(Tcl_GetString(key), pattern)) {
            Tcl_SetObjResult(interp, key);
            Tcl_DictObjDone(search);
            break;
        }
    }
    return CheckGuard(interp, &g, TCL_OK);
}

/*
 * Add the keys of row that columns lacks to columns, a dictionary of
 * column name -> position, numbering them on from its size.
 */
static int
AddColumns(Tcl_Interp *interp, Tcl_Obj *columns, Tcl_Obj *row)
{
    GuardedSearch g;
    Tcl_DictSearch *search = Guard(&g);
    Tcl_Obj *column, *known;
    int done, size;

    if (Tcl_DictObjFirst(interp, row, search, &column, NULL,
            &done) != TCL_OK) {
        return TCL_ERROR;
    }
    for (; !done; Tcl_DictObjNext(search, &column, NULL, &done)) {
        Tcl_DictObjGet(NULL, columns, column, &known);
        if (known == NULL) {
            Tcl_DictObjSize(NULL, columns, &size);
            Tcl_DictObjPut(NULL, columns, column, Tcl_NewIntObj(size));
        }
    }
    return CheckGuard(interp, &g, TCL_OK);
}

/*
 * The list {name v...} of one row: its values in the order of columns,
 * the empty string for a column the row lacks.
 */
static Tcl_Obj *
Tuple(Tcl_Obj *name, Tcl_Obj *row, Tcl_Obj *order)
{
    Tcl_Obj *tuple = Tcl_NewListObj(1, &name), **columnv, *value;
    int columnc, i;

    Tcl_ListObjGetElements(NULL, order, &columnc, &columnv);
    for (i = 0; i < columnc; i++) {
        Tcl_DictObjGet(NULL, row, columnv[i], &value);
        Tcl_ListObjAppendElement(NULL, tuple,
                value != NULL ? value : Tcl_NewObj());
    }
    return tuple;
}

/*
 * Into *orderPtr, a new list of the keys of columns, each at the position
 * that it holds there.
 */
static int
ColumnOrder(Tcl_Interp *interp, Tcl_Obj *columns, Tcl_Obj **orderPtr)
{
    GuardedSearch g;
    Tcl_DictSearch *search = Guard(&g);
    Tcl_Obj *column, *position, **slots;
    int done, size, at;

    Tcl_DictObjSize(NULL, columns, &size);
    slots = (Tcl_Obj **) Tcl_Alloc((unsigned) (size + 1) * sizeof *slots);
    Tcl_DictObjFirst(NULL, columns, search, &column, &position, &done);
    for (; !done; Tcl_DictObjNext(search, &column, &position, &done)) {
        Tcl_GetIntFromObj(NULL, position, &at);
        slots[at] = column;
    }
    *orderPtr = Tcl_NewListObj(size, slots);
    Tcl_Free((char *) slots);
    return CheckGuard(interp, &g, TCL_OK);
}

/*
 * ported::relation rows
 *
 * rows is a dictionary of row name -> dictionary of column -> value.  The
 * result is a list: the columns of all rows, then one tuple per row (its
 * name and its values in the order of the columns).  A row that is no
 * dictionary fails the command, ending the search over the rows.
 */
static int
RelationCmd(ClientData clientData, Tcl_Interp *interp, int objc,
            Tcl_Obj *const objv[])
{
    GuardedSearch g;
    Tcl_DictSearch *search = Guard(&g);
    Tcl_Obj *name, *row, *columns, *order, *result;
    int done, code = TCL_OK;

    (void) clientData;
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "rows");
        return TCL_ERROR;
    }
    columns = Tcl_NewDictObj();
    Tcl_IncrRefCount(columns);
    if (Tcl_DictObjFirst(interp, objv[1], search, &name, &row,
            &done) != TCL_OK) {
        Tcl_DecrRefCount(columns);
        return TCL_ERROR;
    }
    for (; !done; Tcl_DictObjNext(search, &name, &row, &done)) {
        if (AddColumns(interp, columns, row) != TCL_OK) {
            Tcl_DictObjDone(search);
            code = TCL_ERROR;
            break;
        }
    }
    code = CheckGuard(interp, &g, code);
    if (code == TCL_OK) {
        code = ColumnOrder(interp, columns, &order);
    }
    if (code == TCL_OK) {
        result = Tcl_NewListObj(1, &order);
        search = Guard(&g);
        Tcl_DictObjFirst(NULL, objv[1], search, &name, &row, &done);
        for (; !done; Tcl_DictObjNext(search, &name, &row, &done)) {
            Tcl_ListObjAppendElement(NULL, result, Tuple(name, row, order));
        }
        Tcl_SetObjResult(interp, result);
        code = CheckGuard(interp, &g, TCL_OK);
    }
    Tcl_DecrRefCount(columns);
    return code;
}

/*
 * Put the entries of dict into flat, with their keys after prefix (joined
 * with "."), descending into every value that is a dictionary with
 * entries: one search per level, all of them active at once.  A
 * dictionary more than depth levels down fails, ending every search on
 * the way back up.
 */
static int
Flatten(Tcl_Interp *interp, Tcl_Obj *dict, Tcl_Obj *prefix, int depth,
        int maxDepth, Tcl_Obj *flat)
{
    GuardedSearch g;
    Tcl_DictSearch *search = Guard(&g);
    Tcl_Obj *key, *value, *path;
    int done, size, code = TCL_OK;

    if (depth > maxDepth) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("nested too deep", -1));
        return TCL_ERROR;
    }
    if (Tcl_DictObjFirst(interp, dict, search, &key, &value,
            &done) != TCL_OK) {
        return TCL_ERROR;
    }
    for (; !done; Tcl_DictObjNext(search, &key, &value, &done)) {
        if (prefix == NULL) {
            path = Tcl_DuplicateObj(key);
        } else {
            path = Tcl_DuplicateObj(prefix);
            Tcl_AppendToObj(path, ".", 1);
            Tcl_AppendObjToObj(path, key);
        }
        Tcl_IncrRefCount(path);
        if (Tcl_DictObjSize(NULL, value, &size) == TCL_OK && size > 0) {
            code = Flatten(interp, value, path, depth + 1, maxDepth, flat);
        } else {
            Tcl_DictObjPut(NULL, flat, path, value);
        }
        Tcl_DecrRefCount(path);
        if (code != TCL_OK) {
            Tcl_DictObjDone(search);
            break;
        }
    }
    return CheckGuard(interp, &g, code);
}

/* ported::flatten dictionary maxDepth */
static int
FlattenCmd(ClientData clientData, Tcl_Interp *interp, int objc,
           Tcl_Obj *const objv[])
{
    Tcl_Obj *flat;
    int maxDepth;

    (void) clientData;
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "dictionary maxDepth");
        return TCL_ERROR;
    }
    if (Tcl_GetIntFromObj(interp, objv[2], &maxDepth) != TCL_OK) {
        return TCL_ERROR;
    }
    flat = Tcl_NewDictObj();
    Tcl_IncrRefCount(flat);
    if (Flatten(interp, objv[1], NULL, 0, maxDepth, flat) != TCL_OK) {
        Tcl_DecrRefCount(flat);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, flat);
    Tcl_DecrRefCount(flat);
    return TCL_OK;
}

/*
 * ported::set dictionary key ?key ...? value
 * ported::unset dictionary key ?key ...?
 *
 * A copy of the dictionary with the value stored at the key path (missing
 * levels made), or with the entry at the key path removed (its inner keys
 * must exist).  The argument is not changed.
 */
static int
PathCmd(ClientData clientData, Tcl_Interp *interp, int objc,
        Tcl_Obj *const objv[])
{
    int put = clientData != NULL, code;
    Tcl_Obj *copy;

    if (objc < (put ? 4 : 3)) {
        Tcl_WrongNumArgs(interp, 1, objv,
                put ? "dictionary key ?key ...? value" : "dictionary key ?key ...?");
        return TCL_ERROR;
    }
    copy = Tcl_DuplicateObj(objv[1]);
    Tcl_IncrRefCount(copy);
    if (put) {
        code = Tcl_DictObjPutKeyList(interp, copy, objc - 3, objv + 2,
                objv[objc - 1]);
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
 * ported::records
 *
 * {client ours host}: the size of Tcl_DictSearch as this client sees it,
 * of the package's DictSearch, and of the interpreter's own record (0 when
 * it has none).
 */
static int
RecordsCmd(ClientData clientData, Tcl_Interp *interp, int objc,
           Tcl_Obj *const objv[])
{
    Tcl_Obj *sizes[3];

    (void) clientData;
    if (objc != 1) {
        Tcl_WrongNumArgs(interp, 1, objv, NULL);
        return TCL_ERROR;
    }
    sizes[0] = Tcl_NewIntObj((int) sizeof(Tcl_DictSearch));
    sizes[1] = Tcl_NewIntObj((int) sizeof(DictSearch));
    sizes[2] = Tcl_NewIntObj(PortedHostRecordSize());
    Tcl_SetObjResult(interp, Tcl_NewListObj(3, sizes));
    return TCL_OK;
}

#ifndef USE_DICT_STUBS
/*
 * ported::linked dictionary
 *
 * Linked by name, the package's exported data reached through this
 * client's own references (imports of the DLL on Windows): {a b}, a 1 when
 * the value, once converted, has the type tclDictType, b 1 when the
 * package's client data is dictStubs.
 */
static int
LinkedCmd(ClientData clientData, Tcl_Interp *interp, int objc,
          Tcl_Obj *const objv[])
{
    ClientData table = NULL;
    Tcl_Obj *flags[2];
    int size;

    (void) clientData;
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "dictionary");
        return TCL_ERROR;
    }
    if (Tcl_DictObjSize(interp, objv[1], &size) != TCL_OK ||
            Tcl_PkgRequireEx(interp, DICT_PACKAGE_NAME, "8.5", 0,
                    &table) == NULL) {
        return TCL_ERROR;
    }
    flags[0] = Tcl_NewIntObj(objv[1]->typePtr == &tclDictType);
    flags[1] = Tcl_NewIntObj(table == (ClientData) &dictStubs);
    Tcl_SetObjResult(interp, Tcl_NewListObj(2, flags));
    return TCL_OK;
}
#endif

/*
 * Called by `load`.  Binds Tcl's stub table, then the package: its table
 * (through the table), or just the package itself (by name, whose library
 * the loader has already bound), and creates the commands.
 */
DLLEXPORT int
Ported_Init(Tcl_Interp *interp)
{
    if (Tcl_InitStubs(interp, "8.4", 0) == NULL) {
        return TCL_ERROR;
    }
#ifdef USE_DICT_STUBS
    if (Dict_InitStubs(interp, "8.5", 0) == NULL) {
        return TCL_ERROR;
    }
#else
    if (Tcl_PkgRequire(interp, DICT_PACKAGE_NAME, "8.5", 0) == NULL) {
        return TCL_ERROR;
    }
    Tcl_CreateObjCommand(interp, "ported::linked", LinkedCmd, NULL, NULL);
#endif
    Tcl_CreateObjCommand(interp, "ported::find", FindCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "ported::relation", RelationCmd, NULL,
            NULL);
    Tcl_CreateObjCommand(interp, "ported::flatten", FlattenCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "ported::set", PathCmd, (ClientData) 1,
            NULL);
    Tcl_CreateObjCommand(interp, "ported::unset", PathCmd, NULL, NULL);
    Tcl_CreateObjCommand(interp, "ported::records", RecordsCmd, NULL, NULL);
    return Tcl_PkgProvide(interp, "ported", PORTED_VERSION);
}
