/*
 * floor.cpp --
 *
 *	Floor commands for the script-level benchmarks: each does only the raw
 *	work that the matching dict subcommand cannot avoid, with the same
 *	number of argument words, so that the gap between the two is what the
 *	package adds.  Loaded into tclsh with `load LIB Benchfloor`.
 *
 *	The raw tables live in the commands' client data: object-keyed
 *	Tcl_HashTables holding one reference to each key (the table's own) and
 *	one to each value (the state's).
 *
 *	  floor::load list            fill table A from the pairs of list
 *	  floor::halves list1 list2   fill tables B and C (for floor::merge)
 *	  floor::get d k              lookup in A; the value or an error
 *	  floor::exists d k           lookup in A; 1 or 0
 *	  floor::set var k ?v?        variable round trip only: read var, write
 *	                              the same value back, return it
 *	  floor::put var k v          the round trip plus a raw store into A
 *	  floor::sub get d k          floor::get behind a subcommand word
 *	                              resolved with Tcl_GetIndexFromObj
 *	  floor::merge d1 d2          a new raw table with the entries of B and
 *	                              then C, freed again
 *	  floor::size                 entries in A
 *	  floor::clear                empty A, B and C
 *	  floor::collect on|off       start or stop callgrind's instrumentation
 *	                              (nothing outside callgrind)
 */

#include <tcl.h>

#include "rawTable.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

struct FloorState {
    Tcl_HashTable a, b, c;
};

/* Release the values of a table and make it empty again. */
void Clear(Tcl_HashTable *tablePtr)
{
    FloorDeleteTable(tablePtr);
    Tcl_InitObjHashTable(tablePtr);
}

int Fill(Tcl_Interp *interp, Tcl_HashTable *tablePtr, Tcl_Obj *listPtr)
{
    int count;
    Tcl_Obj **elements;
    if (Tcl_ListObjGetElements(interp, listPtr, &count, &elements) != TCL_OK) {
        return TCL_ERROR;
    }
    Clear(tablePtr);
    for (int i = 0; i + 1 < count; i += 2) {
        FloorStore(tablePtr, elements[i], elements[i + 1]);
    }
    return TCL_OK;
}

int LoadCmd(ClientData cd, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "list");
        return TCL_ERROR;
    }
    return Fill(interp, &static_cast<FloorState *>(cd)->a, objv[1]);
}

int HalvesCmd(ClientData cd, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "list1 list2");
        return TCL_ERROR;
    }
    FloorState *s = static_cast<FloorState *>(cd);
    if (Fill(interp, &s->b, objv[1]) != TCL_OK) {
        return TCL_ERROR;
    }
    return Fill(interp, &s->c, objv[2]);
}

int Lookup(Tcl_Interp *interp, FloorState *s, Tcl_Obj *keyPtr)
{
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&s->a, (const char *) keyPtr);
    if (hPtr == nullptr) {
        Tcl_SetResult(interp, const_cast<char *>("key not known"), TCL_STATIC);
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, (Tcl_Obj *) Tcl_GetHashValue(hPtr));
    return TCL_OK;
}

int GetCmd(ClientData cd, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "d k");
        return TCL_ERROR;
    }
    return Lookup(interp, static_cast<FloorState *>(cd), objv[2]);
}

int ExistsCmd(ClientData cd, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "d k");
        return TCL_ERROR;
    }
    Tcl_HashEntry *hPtr =
        Tcl_FindHashEntry(&static_cast<FloorState *>(cd)->a, (const char *) objv[2]);
    Tcl_SetObjResult(interp, Tcl_NewBooleanObj(hPtr != nullptr));
    return TCL_OK;
}

/* Read var (a missing one reads as empty) and write the same value back. */
int RoundTrip(Tcl_Interp *interp, Tcl_Obj *varName)
{
    Tcl_Obj *valuePtr = Tcl_ObjGetVar2(interp, varName, nullptr, 0);
    if (valuePtr == nullptr) {
        valuePtr = Tcl_NewObj();
    }
    Tcl_Obj *storedPtr = Tcl_ObjSetVar2(interp, varName, nullptr, valuePtr, TCL_LEAVE_ERR_MSG);
    if (storedPtr == nullptr) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, storedPtr);
    return TCL_OK;
}

int SetCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 3 && objc != 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "var k ?v?");
        return TCL_ERROR;
    }
    return RoundTrip(interp, objv[1]);
}

int PutCmd(ClientData cd, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 4) {
        Tcl_WrongNumArgs(interp, 1, objv, "var k v");
        return TCL_ERROR;
    }
    FloorStore(&static_cast<FloorState *>(cd)->a, objv[2], objv[3]);
    return RoundTrip(interp, objv[1]);
}

int SubCmd(ClientData cd, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const names[] = {"get", nullptr};
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "subcommand ?arg ...?");
        return TCL_ERROR;
    }
    int index;
    if (Tcl_GetIndexFromObj(interp, objv[1], const_cast<const char **>(names), "subcommand", 0,
                            &index) != TCL_OK) {
        return TCL_ERROR;
    }
    if (objc != 4) {
        Tcl_WrongNumArgs(interp, 2, objv, "d k");
        return TCL_ERROR;
    }
    return Lookup(interp, static_cast<FloorState *>(cd), objv[3]);
}

int MergeCmd(ClientData cd, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 3) {
        Tcl_WrongNumArgs(interp, 1, objv, "d1 d2");
        return TCL_ERROR;
    }
    FloorState *s = static_cast<FloorState *>(cd);
    Tcl_HashTable merged;
    Tcl_InitObjHashTable(&merged);
    Tcl_HashTable *const sources[] = {&s->b, &s->c};
    for (Tcl_HashTable *from : sources) {
        Tcl_HashSearch search;
        for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(from, &search); hPtr != nullptr;
             hPtr = Tcl_NextHashEntry(&search)) {
            FloorStore(&merged, (Tcl_Obj *) Tcl_GetHashKey(from, hPtr),
                  (Tcl_Obj *) Tcl_GetHashValue(hPtr));
        }
    }
    Tcl_SetObjResult(interp, Tcl_NewIntObj(merged.numEntries));
    Clear(&merged);
    Tcl_DeleteHashTable(&merged);
    return TCL_OK;
}

int SizeCmd(ClientData cd, Tcl_Interp *interp, int, Tcl_Obj *const[])
{
    Tcl_SetObjResult(interp, Tcl_NewIntObj(static_cast<FloorState *>(cd)->a.numEntries));
    return TCL_OK;
}

int ClearCmd(ClientData cd, Tcl_Interp *, int, Tcl_Obj *const[])
{
    FloorState *s = static_cast<FloorState *>(cd);
    Clear(&s->a);
    Clear(&s->b);
    Clear(&s->c);
    return TCL_OK;
}

/*
 * Callgrind runs with --instr-atstart=no: the set-up runs uninstrumented
 * (and fast), and only what runs between "on" and "off" is counted.  A
 * repeated "on" or "off" does nothing.
 */
int CollectCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static int collecting = 0;
    int on;
    if (objc != 2 || Tcl_GetBooleanFromObj(interp, objv[1], &on) != TCL_OK) {
        Tcl_WrongNumArgs(interp, 1, objv, "on|off");
        return TCL_ERROR;
    }
    if (on && !collecting) {
        CALLGRIND_START_INSTRUMENTATION;
    } else if (!on && collecting) {
        CALLGRIND_STOP_INSTRUMENTATION;
    }
    collecting = on;
    return TCL_OK;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int Benchfloor_Init(Tcl_Interp *interp)
{
    if (Tcl_InitStubs(interp, "8.4", 0) == nullptr) {
        return TCL_ERROR;
    }
    /* One state for the process's life: the benchmark never unloads. */
    FloorState *s = reinterpret_cast<FloorState *>(Tcl_Alloc(sizeof(FloorState)));
    Tcl_InitObjHashTable(&s->a);
    Tcl_InitObjHashTable(&s->b);
    Tcl_InitObjHashTable(&s->c);
    struct {
        const char *name;
        Tcl_ObjCmdProc *proc;
    } const commands[] = {
        {"floor::load", LoadCmd},     {"floor::halves", HalvesCmd}, {"floor::get", GetCmd},
        {"floor::exists", ExistsCmd}, {"floor::set", SetCmd},       {"floor::put", PutCmd},
        {"floor::sub", SubCmd},       {"floor::merge", MergeCmd},   {"floor::size", SizeCmd},
        {"floor::clear", ClearCmd},   {"floor::collect", CollectCmd},
    };
    Tcl_Eval(interp, "namespace eval ::floor {}");
    for (const auto &c : commands) {
        Tcl_CreateObjCommand(interp, c.name, c.proc, s, nullptr);
    }
    return Tcl_PkgProvide(interp, "benchfloor", "1.0");
}
