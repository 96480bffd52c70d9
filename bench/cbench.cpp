/*
 * cbench.cpp --
 *
 *	C-level benchmarks of the package's C interface, each against the raw
 *	floor that the host gives for the same work: an object-keyed
 *	Tcl_HashTable (Tcl_InitObjHashTable) holding the same key and value
 *	objects, with the same reference handling (the table keeps its key
 *	references, the caller takes one reference per stored value and drops
 *	it when the value is replaced or removed).
 *
 *	The package is loaded into an embedded interpreter and reached only
 *	through the table that Tcl_PkgRequireEx hands out, as any compiled
 *	client would reach it.  The interpreter itself is any host from 8.4
 *	on: its shared library is opened at run time (DICTBENCH_TCL names it,
 *	else the host the build was configured with), only Tcl_FindExecutable
 *	and Tcl_CreateInterp are looked up by name, and everything else, the
 *	floor's hash-table calls included, goes through the host's stub
 *	table, as it does for the package.
 *
 *	Modes:
 *	  dictbench [Google Benchmark flags]
 *	      timed runs; every benchmark is named OP/IMPL/N with IMPL "dict"
 *	      (the package) or "floor" (the raw table); with repetitions, a
 *	      "min" statistic joins the usual ones
 *	  dictbench --op OP --impl dict|floor|base --n N --iters K
 *	      K iterations of one operation inside DictBenchMeasured(), for
 *	      `valgrind --tool=callgrind --toggle-collect=DictBenchMeasured`;
 *	      "base" runs the operation's fixed overhead alone (the loop and
 *	      call, and for conversion the fresh string), to be subtracted
 *	  dictbench --list
 *	      the operation names, one a line, with "entry" after those whose
 *	      one iteration covers all N entries
 *
 *	The library to load is DICT_LIBRARY from the environment, else the
 *	path compiled in.
 */

#define USE_TCL_STUBS
#define USE_DICT_STUBS
#include "dict.h"
#include "rawTable.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

const DictStubs *dictStubsPtr = nullptr;

namespace {

/*
 * Everything one size of benchmark works on.  Built once per size and kept
 * for the life of the process; every object here holds a reference of the
 * fixture's own.
 */
struct Fixture {
    int n = 0;
    std::vector<Tcl_Obj *> keys;    /* the stored key objects */
    std::vector<Tcl_Obj *> probes;  /* other objects with the same strings */
    std::vector<Tcl_Obj *> absent;  /* keys that are never stored */
    std::vector<Tcl_Obj *> values;  /* the stored values (integers) */

    Tcl_Obj *dict = nullptr;        /* the package's dictionary, n entries */
    Tcl_HashTable table;            /* the floor: same keys, same values */

    /* Nested: outer dictionary {outer -> dictionary of n entries}. */
    Tcl_Obj *outer = nullptr;
    Tcl_Obj *outerProbe = nullptr;
    Tcl_HashTable outerTable;       /* floor: outer -> nested raw table */
    Tcl_HashTable nestedTable;

    /* Conversion and string form. */
    std::string text;               /* string of the n pairs, as a list */
    Tcl_Obj *list = nullptr;        /* list of the 2n elements in table order */
};

Tcl_Obj *Held(Tcl_Obj *objPtr)
{
    Tcl_IncrRefCount(objPtr);
    return objPtr;
}

Tcl_Obj *Text(const char *prefix, int i)
{
    char buf[64];
    int len = snprintf(buf, sizeof buf, "%s%d", prefix, i);
    return Held(Tcl_NewStringObj(buf, len));
}

void Build(Fixture &f, int n)
{
    f.n = n;
    for (int i = 0; i < n; i++) {
        f.keys.push_back(Text("key", i));
        f.probes.push_back(Text("key", i));
        f.absent.push_back(Text("absent", i));
        f.values.push_back(Held(Tcl_NewIntObj(i)));
    }

    f.dict = Held(Tcl_NewDictObj());
    Tcl_InitObjHashTable(&f.table);
    for (int i = 0; i < n; i++) {
        Tcl_DictObjPut(nullptr, f.dict, f.keys[i], f.values[i]);
        FloorStore(&f.table, f.keys[i], f.values[i]);
    }

    Tcl_Obj *nested = Tcl_NewDictObj();
    Tcl_InitObjHashTable(&f.nestedTable);
    for (int i = 0; i < n; i++) {
        Tcl_DictObjPut(nullptr, nested, f.keys[i], f.values[i]);
        FloorStore(&f.nestedTable, f.keys[i], f.values[i]);
    }
    Tcl_Obj *outerKey = Held(Tcl_NewStringObj("outer", -1));
    f.outerProbe = Held(Tcl_NewStringObj("outer", -1));
    f.outer = Held(Tcl_NewDictObj());
    Tcl_DictObjPut(nullptr, f.outer, outerKey, nested);  /* nested: held once */
    Tcl_InitObjHashTable(&f.outerTable);
    int isNew;
    Tcl_HashEntry *hPtr = Tcl_CreateHashEntry(&f.outerTable, (const char *) outerKey, &isNew);
    Tcl_SetHashValue(hPtr, &f.nestedTable);

    /* The list of 2n elements in the dictionary's own order, and its
     * string; both sides of the string-form pair render the same objects. */
    f.list = Held(Tcl_NewListObj(0, nullptr));
    DictSearch search;
    Tcl_Obj *k, *v;
    int done;
    Tcl_DictObjFirst(nullptr, f.dict, &search, &k, &v, &done);
    for (; !done; Tcl_DictObjNext(&search, &k, &v, &done)) {
        Tcl_ListObjAppendElement(nullptr, f.list, k);
        Tcl_ListObjAppendElement(nullptr, f.list, v);
    }
    f.text = Tcl_GetString(f.list);
    (void) Tcl_GetString(f.dict);
}

/*
 * One operation, iteration i (0 <= i < n).  Each op has three bodies:
 * the package's, the floor's, and the overhead that both share.
 */
using OpFn = void (*)(Fixture &, int);

struct Op {
    const char *name;
    bool perEntry;  /* one iteration covers all n entries */
    OpFn dict;
    OpFn floor;
    OpFn base;
};

void Nop(Fixture &, int i) { benchmark::DoNotOptimize(i); }

/* put.existing: overwrite an entry with the value it holds. */
void PutExistingDict(Fixture &f, int i)
{
    Tcl_DictObjPut(nullptr, f.dict, f.probes[i], f.values[i]);
}
void PutExistingFloor(Fixture &f, int i)
{
    FloorStore(&f.table, f.probes[i], f.values[i]);
}

/* put.new+remove: add an absent key, then remove it again. */
void PutNewRemoveDict(Fixture &f, int i)
{
    Tcl_DictObjPut(nullptr, f.dict, f.absent[i], f.values[i]);
    Tcl_DictObjRemove(nullptr, f.dict, f.absent[i]);
}
void PutNewRemoveFloor(Fixture &f, int i)
{
    FloorStore(&f.table, f.absent[i], f.values[i]);
    FloorRemove(&f.table, f.absent[i]);
}

/* get.hit / get.miss */
void GetHitDict(Fixture &f, int i)
{
    Tcl_Obj *v;
    Tcl_DictObjGet(nullptr, f.dict, f.probes[i], &v);
    benchmark::DoNotOptimize(v);
}
void GetHitFloor(Fixture &f, int i)
{
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&f.table, (const char *) f.probes[i]);
    Tcl_Obj *v = hPtr ? (Tcl_Obj *) Tcl_GetHashValue(hPtr) : nullptr;
    benchmark::DoNotOptimize(v);
}
void GetMissDict(Fixture &f, int i)
{
    Tcl_Obj *v;
    Tcl_DictObjGet(nullptr, f.dict, f.absent[i], &v);
    benchmark::DoNotOptimize(v);
}
void GetMissFloor(Fixture &f, int i)
{
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&f.table, (const char *) f.absent[i]);
    Tcl_Obj *v = hPtr ? (Tcl_Obj *) Tcl_GetHashValue(hPtr) : nullptr;
    benchmark::DoNotOptimize(v);
}

/* size */
void SizeDict(Fixture &f, int)
{
    int size;
    Tcl_DictObjSize(nullptr, f.dict, &size);
    benchmark::DoNotOptimize(size);
}
void SizeFloor(Fixture &f, int)
{
    int size = f.table.numEntries;
    benchmark::DoNotOptimize(size);
}

/* iterate: First, Next to the end; per entry. */
void IterateDict(Fixture &f, int)
{
    DictSearch search;
    Tcl_Obj *k, *v;
    int done;
    Tcl_DictObjFirst(nullptr, f.dict, &search, &k, &v, &done);
    for (; !done; Tcl_DictObjNext(&search, &k, &v, &done)) {
        benchmark::DoNotOptimize(k);
        benchmark::DoNotOptimize(v);
    }
}
void IterateFloor(Fixture &f, int)
{
    Tcl_HashSearch search;
    for (Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&f.table, &search); hPtr != nullptr;
         hPtr = Tcl_NextHashEntry(&search)) {
        Tcl_Obj *k = (Tcl_Obj *) Tcl_GetHashKey(&f.table, hPtr);
        Tcl_Obj *v = (Tcl_Obj *) Tcl_GetHashValue(hPtr);
        benchmark::DoNotOptimize(k);
        benchmark::DoNotOptimize(v);
    }
}

/* first+done: start a search and end it at once. */
void FirstDoneDict(Fixture &f, int)
{
    DictSearch search;
    Tcl_Obj *k, *v;
    int done;
    Tcl_DictObjFirst(nullptr, f.dict, &search, &k, &v, &done);
    benchmark::DoNotOptimize(k);
    Tcl_DictObjDone(&search);
}
void FirstDoneFloor(Fixture &f, int)
{
    Tcl_HashSearch search;
    Tcl_HashEntry *hPtr = Tcl_FirstHashEntry(&f.table, &search);
    Tcl_Obj *k = (Tcl_Obj *) Tcl_GetHashKey(&f.table, hPtr);
    benchmark::DoNotOptimize(k);
}

/* putkeylist.1: a path of one key, existing entry. */
void PutKeyList1Dict(Fixture &f, int i)
{
    Tcl_DictObjPutKeyList(nullptr, f.dict, 1, &f.probes[i], f.values[i]);
}

/* putkeylist.2: outer key, then an existing entry of the nested one. */
void PutKeyList2Dict(Fixture &f, int i)
{
    Tcl_Obj *path[2] = {f.outerProbe, f.probes[i]};
    Tcl_DictObjPutKeyList(nullptr, f.outer, 2, path, f.values[i]);
}
void PutKeyList2Floor(Fixture &f, int i)
{
    Tcl_HashEntry *hPtr = Tcl_FindHashEntry(&f.outerTable, (const char *) f.outerProbe);
    Tcl_HashTable *nested = (Tcl_HashTable *) Tcl_GetHashValue(hPtr);
    FloorStore(nested, f.probes[i], f.values[i]);
}

/* keylist.new+remove: PutKeyList of an absent key, RemoveKeyList of it. */
void KeyListNewRemoveDict(Fixture &f, int i)
{
    Tcl_DictObjPutKeyList(nullptr, f.dict, 1, &f.absent[i], f.values[i]);
    Tcl_DictObjRemoveKeyList(nullptr, f.dict, 1, &f.absent[i]);
}

/* newdict: make an empty dictionary and free it. */
void NewDictDict(Fixture &, int)
{
    Tcl_Obj *d = Tcl_NewDictObj();
    Tcl_IncrRefCount(d);
    Tcl_DecrRefCount(d);
}
void DbNewDictDict(Fixture &, int)
{
    Tcl_Obj *d = Tcl_DbNewDictObj(__FILE__, __LINE__);
    Tcl_IncrRefCount(d);
    Tcl_DecrRefCount(d);
}
/*
 * The floor of an empty dictionary value: a value of a minimal type of the
 * benchmark's own whose internal form is a record of the package's size
 * around an empty object-keyed table.  Its free procedure releases the
 * values (walking only a table that has entries) and the table.
 */
struct FloorRecord {
    Tcl_HashTable table;
    int epoch, refCount;
    Tcl_Obj *chain;
};
void FloorFreeRep(Tcl_Obj *objPtr)
{
    FloorRecord *r = (FloorRecord *) objPtr->internalRep.otherValuePtr;
    if (r->table.numEntries > 0) {
        FloorDeleteTable(&r->table);
    } else {
        Tcl_DeleteHashTable(&r->table);
    }
    Tcl_Free((char *) r);
}
Tcl_ObjType floorType = {(char *) "floordict", FloorFreeRep, nullptr, nullptr, nullptr};

void NewDictFloor(Fixture &, int)
{
    Tcl_Obj *d = Tcl_NewObj();
    FloorRecord *r = (FloorRecord *) Tcl_Alloc(sizeof(FloorRecord));
    Tcl_InitObjHashTable(&r->table);
    d->internalRep.otherValuePtr = r;
    d->typePtr = &floorType;
    Tcl_IncrRefCount(d);
    Tcl_DecrRefCount(d);
}

/* convert: a fresh string of n pairs made a dictionary (and freed). */
Tcl_Obj *FreshText(Fixture &f)
{
    Tcl_Obj *s = Tcl_NewStringObj(f.text.data(), (int) f.text.size());
    Tcl_IncrRefCount(s);
    return s;
}
void ConvertDict(Fixture &f, int)
{
    Tcl_Obj *s = FreshText(f);
    int size;
    Tcl_DictObjSize(nullptr, s, &size);
    benchmark::DoNotOptimize(size);
    Tcl_DecrRefCount(s);
}
void ConvertFloor(Fixture &f, int)
{
    Tcl_Obj *s = FreshText(f);
    int count;
    Tcl_Obj **elements;
    Tcl_ListObjGetElements(nullptr, s, &count, &elements);
    Tcl_HashTable table;
    Tcl_InitObjHashTable(&table);
    for (int i = 0; i < count; i += 2) {
        FloorStore(&table, elements[i], elements[i + 1]);
    }
    benchmark::DoNotOptimize(table.numEntries);
    FloorDeleteTable(&table);
    Tcl_DecrRefCount(s);
}
void ConvertBase(Fixture &f, int)
{
    Tcl_Obj *s = FreshText(f);
    benchmark::DoNotOptimize(s->bytes);
    Tcl_DecrRefCount(s);
}

/* stringform: drop the string of the n-entry value and make it again. */
void StringFormDict(Fixture &f, int)
{
    Tcl_InvalidateStringRep(f.dict);
    benchmark::DoNotOptimize(Tcl_GetString(f.dict));
}
void StringFormFloor(Fixture &f, int)
{
    Tcl_InvalidateStringRep(f.list);
    benchmark::DoNotOptimize(Tcl_GetString(f.list));
}

const Op kOps[] = {
    {"put.existing",     false, PutExistingDict,      PutExistingFloor,  Nop},
    {"put.new+remove",   false, PutNewRemoveDict,     PutNewRemoveFloor, Nop},
    {"get.hit",          false, GetHitDict,           GetHitFloor,       Nop},
    {"get.miss",         false, GetMissDict,          GetMissFloor,      Nop},
    {"size",             false, SizeDict,             SizeFloor,         Nop},
    {"first+done",       false, FirstDoneDict,        FirstDoneFloor,    Nop},
    {"iterate",          true,  IterateDict,          IterateFloor,      Nop},
    {"putkeylist.1",     false, PutKeyList1Dict,      PutExistingFloor,  Nop},
    {"putkeylist.2",     false, PutKeyList2Dict,      PutKeyList2Floor,  Nop},
    {"keylist.new+remove", false, KeyListNewRemoveDict, PutNewRemoveFloor, Nop},
    {"newdict",          false, NewDictDict,          NewDictFloor,      Nop},
    {"dbnewdict",        false, DbNewDictDict,        NewDictFloor,      Nop},
    {"convert",          true,  ConvertDict,          ConvertFloor,      ConvertBase},
    {"stringform",       true,  StringFormDict,       StringFormFloor,   Nop},
};

const Op *FindOp(const std::string &name)
{
    for (const Op &op : kOps) {
        if (name == op.name) {
            return &op;
        }
    }
    return nullptr;
}

Tcl_Interp *theInterp = nullptr;

/*
 * Open the host's shared library, make an interpreter with it and bind the
 * host's stub table: the two functions that come before any stub table are
 * the only ones looked up by name.
 */
bool CreateHostInterp(const char *argv0)
{
    const char *hostLib = getenv("DICTBENCH_TCL");
    if (hostLib == nullptr || *hostLib == '\0') {
        hostLib = DICTBENCH_TCL_LIBRARY;
    }
    void *handle = dlopen(hostLib, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        fprintf(stderr, "dictbench: %s\n", dlerror());
        return false;
    }
    using FindExecutableProc = void (*)(const char *);
    using CreateInterpProc = Tcl_Interp *(*)();
    auto findExecutable =
        reinterpret_cast<FindExecutableProc>(dlsym(handle, "Tcl_FindExecutable"));
    auto createInterp =
        reinterpret_cast<CreateInterpProc>(dlsym(handle, "Tcl_CreateInterp"));
    if (findExecutable == nullptr || createInterp == nullptr) {
        fprintf(stderr, "dictbench: %s is no Tcl library\n", hostLib);
        return false;
    }
    findExecutable(argv0);
    theInterp = createInterp();
    if (Tcl_InitStubs(theInterp, "8.4", 0) == nullptr) {
        fprintf(stderr, "dictbench: no stub table in the interpreter of %s\n", hostLib);
        return false;
    }
    return true;
}

/* Load the package into a new interpreter and fetch its table. */
bool LoadPackage(const char *argv0)
{
    if (!CreateHostInterp(argv0)) {
        return false;
    }
    const char *lib = getenv("DICT_LIBRARY");
    if (lib == nullptr) {
        lib = DICT_LIBRARY_PATH;
    }
    Tcl_Obj *cmd = Tcl_NewListObj(0, nullptr);
    Tcl_ListObjAppendElement(nullptr, cmd, Tcl_NewStringObj("load", -1));
    Tcl_ListObjAppendElement(nullptr, cmd, Tcl_NewStringObj(lib, -1));
    Tcl_ListObjAppendElement(nullptr, cmd, Tcl_NewStringObj("Dict", -1));
    if (Tcl_EvalObjEx(theInterp, cmd, 0) != TCL_OK) {
        fprintf(stderr, "dictbench: %s\n", Tcl_GetStringResult(theInterp));
        return false;
    }
    ClientData clientData = nullptr;
    const char *version = Tcl_PkgRequireEx(theInterp, "dict", "8.5", 0, &clientData);
    dictStubsPtr = static_cast<const DictStubs *>(clientData);
    if (version == nullptr || dictStubsPtr == nullptr ||
        dictStubsPtr->magic != (int) TCL_STUB_MAGIC) {
        fprintf(stderr, "dictbench: package dict gave no usable table\n");
        return false;
    }
    return true;
}

Fixture &FixtureFor(int n)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    std::unique_ptr<Fixture> &slot = fixtures[n];
    if (!slot) {
        slot.reset(new Fixture);
        Build(*slot, n);
    }
    return *slot;
}

void RunOp(OpFn fn, Fixture &f, long iters)
{
    int i = 0;
    for (long k = 0; k < iters; k++) {
        fn(f, i);
        if (++i == f.n) {
            i = 0;
        }
    }
}

}  // namespace

/*
 * The measured loop of the driver mode; callgrind collects only inside it.
 */
extern "C" __attribute__((noinline)) void DictBenchMeasured(OpFn fn, Fixture *f, long iters)
{
    RunOp(fn, *f, iters);
    benchmark::ClobberMemory();
}

extern "C" __attribute__((noinline)) void DictBenchWarmUp(OpFn fn, Fixture *f, long iters)
{
    RunOp(fn, *f, iters);
    benchmark::ClobberMemory();
}

namespace {

int DriverMain(int argc, char **argv)
{
    std::string opName, impl = "dict";
    int n = 1000;
    long iters = 10000;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i];
        if (flag == "--op") {
            opName = argv[i + 1];
        } else if (flag == "--impl") {
            impl = argv[i + 1];
        } else if (flag == "--n") {
            n = atoi(argv[i + 1]);
        } else if (flag == "--iters") {
            iters = atol(argv[i + 1]);
        }
    }
    const Op *op = FindOp(opName);
    if (op == nullptr || n < 1 || iters < 1 ||
        (impl != "dict" && impl != "floor" && impl != "base")) {
        fprintf(stderr, "usage: dictbench --op OP --impl dict|floor|base --n N --iters K\n");
        return 2;
    }
    OpFn fn = (impl == "dict") ? op->dict : (impl == "floor") ? op->floor : op->base;
    Fixture &f = FixtureFor(n);
    DictBenchWarmUp(fn, &f, iters / 10 + 1);
    DictBenchMeasured(fn, &f, iters);
    printf("%s %s %d %ld\n", op->name, impl.c_str(), n, iters);
    return 0;
}

void Register(const Op &op, const char *impl, OpFn fn, int n)
{
    std::string name = std::string(op.name) + "/" + impl + "/" + std::to_string(n);
    benchmark::RegisterBenchmark(name.c_str(), [fn, n](benchmark::State &state) {
        Fixture &f = FixtureFor(n);
        int i = 0;
        for (auto _ : state) {
            fn(f, i);
            if (++i == f.n) {
                i = 0;
            }
        }
    })->ComputeStatistics("min", [](const std::vector<double> &v) {
        return *std::min_element(v.begin(), v.end());
    });
}

}  // namespace

int main(int argc, char **argv)
{
    if (!LoadPackage(argv[0])) {
        return 1;
    }
    if (argc > 1 && strcmp(argv[1], "--list") == 0) {
        for (const Op &op : kOps) {
            printf("%s%s\n", op.name, op.perEntry ? " entry" : "");
        }
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "--op") == 0) {
        return DriverMain(argc, argv);
    }

    /* Sizes from DICTBENCH_SIZES (space separated), default 10 1000 100000. */
    std::vector<int> sizes = {10, 1000, 100000};
    if (const char *env = getenv("DICTBENCH_SIZES")) {
        sizes.clear();
        for (char *end; *env != '\0'; env = end) {
            long v = strtol(env, &end, 10);
            if (end == env) {
                break;
            }
            sizes.push_back((int) v);
        }
    }
    for (const Op &op : kOps) {
        for (int n : sizes) {
            Register(op, "dict", op.dict, n);
            Register(op, "floor", op.floor, n);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
