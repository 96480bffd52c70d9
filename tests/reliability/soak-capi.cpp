/*
 * soak-capi.cpp --
 *
 *	Leak soak of the C interface.  One interpreter with package "dict";
 *	every entry point (the eleven slots of the table, and TclTraceDictPath,
 *	Tcl_DictObjCmd and Dict_Init through dlsym) is called on its success
 *	paths and on its error paths, with and without an interpreter, many
 *	rounds over.  After a warm-up the resident set must stay where it was.
 *	Every call's outcome is checked in every round, so a round really walks
 *	the paths it names.
 *
 *	Exit status: 0 passed, 1 failed, 77 skipped (under valgrind or a
 *	sanitizer, whose own bookkeeping grows with every allocation).
 *	Environment: DICT_LIBRARY (see tests/embed/embed.h), DICT_SOAK_ROUNDS,
 *	DICT_SOAK_TOLERANCE_KB.
 */

#include "embed.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using embed::Ref;
using embed::Str;

const DictStubs *T = nullptr;
embed::TraceFn *Trace = nullptr;
Tcl_ObjCmdProc *Command = nullptr;
embed::InitFn *Init = nullptr;
int failures = 0;

void Fail(int line, const char *what)
{
    if (failures++ < 20) {
        fprintf(stderr, "soak-capi.cpp:%d: check failed: %s\n", line, what);
    }
}

#define CHECK(cond) do { if (!(cond)) Fail(__LINE__, #cond); } while (0)

bool ResultIs(Tcl_Interp *interp, const char *expected)
{
    bool same = strcmp(Tcl_GetStringResult(interp), expected) == 0;
    Tcl_ResetResult(interp);
    return same;
}

/* The string of a stored value, or "<absent>"; slot 2 without interp.
 * dictPtr may be what a failed trace returned. */
std::string Get(Tcl_Obj *dictPtr, const char *key)
{
    if (dictPtr == nullptr || dictPtr == DICT_PATH_NON_EXISTENT) {
        return "<no dictionary>";
    }
    Ref k(key);
    Tcl_Obj *valuePtr = nullptr;
    if (T->tcl_DictObjGet(nullptr, dictPtr, k.get(), &valuePtr) != TCL_OK) {
        return "<error>";
    }
    return valuePtr == nullptr ? "<absent>" : Tcl_GetString(valuePtr);
}

/* Number of entries, or a negative number when there is no dictionary. */
int Size(Tcl_Obj *dictPtr)
{
    if (dictPtr == nullptr || dictPtr == DICT_PATH_NON_EXISTENT) {
        return -2;
    }
    int size = -1;
    return T->tcl_DictObjSize(nullptr, dictPtr, &size) == TCL_OK ? size : -1;
}

/* Number of elements the host's list parser finds in a fresh copy. */
int ListLength(const char *s)
{
    Ref copy(s);
    int length = -1;
    return Tcl_ListObjLength(nullptr, copy.get(), &length) == TCL_OK ? length : -1;
}

/* Put, get, remove, size and the two constructors; success and failure. */
void SingleKeys(Tcl_Interp *interp)
{
    Ref d(T->tcl_NewDictObj());
    for (int i = 0; i < 12; i++) {
        CHECK(T->tcl_DictObjPut(interp, d.get(), Str("k" + std::to_string(i)),
                                Str("value " + std::to_string(i))) == TCL_OK);
    }
    CHECK(Size(d.get()) == 12);
    CHECK(Get(d.get(), "k3") == "value 3");
    CHECK(Get(d.get(), "zz") == "<absent>");

    /* Storing the value already stored keeps it alive. */
    Tcl_Obj *stored = nullptr;
    Ref k3("k3");
    CHECK(T->tcl_DictObjGet(interp, d.get(), k3.get(), &stored) == TCL_OK && stored != nullptr);
    CHECK(T->tcl_DictObjPut(interp, d.get(), k3.get(), stored) == TCL_OK);
    CHECK(Get(d.get(), "k3") == "value 3");

    Ref k0("k0"), zz("zz");
    CHECK(T->tcl_DictObjRemove(interp, d.get(), k0.get()) == TCL_OK);
    CHECK(T->tcl_DictObjRemove(interp, d.get(), zz.get()) == TCL_OK);
    CHECK(Size(d.get()) == 11);
    CHECK(ListLength(Tcl_GetString(d.get())) == 22);

    {
        Ref copy(Tcl_DuplicateObj(d.get()));
        CHECK(T->tcl_DictObjPut(interp, copy.get(), Str("extra"), Str("1")) == TCL_OK);
        CHECK(Size(copy.get()) == 12 && Size(d.get()) == 11);
    }

    Ref db(T->tcl_DbNewDictObj(__FILE__, __LINE__));
    Ref dbNull(T->tcl_DbNewDictObj(nullptr, 0));
    CHECK(Size(db.get()) == 0 && Size(dbNull.get()) == 0);
    CHECK(T->tcl_DictObjPut(nullptr, db.get(), Str("a"), Str("1")) == TCL_OK);

    /* Values that are no dictionaries, with and without an interpreter. */
    for (const char *text : {"a b c", "a {b"}) {
        const char *message = (text[2] == 'b') ? "missing value to go with key"
                                               : "unmatched open brace in list";
        Ref bad(text), x("x"), y("y");  /* a failed put takes no reference */
        Tcl_Obj *out = nullptr;
        int size = -1;
        CHECK(T->tcl_DictObjPut(interp, bad.get(), x.get(), y.get()) == TCL_ERROR);
        CHECK(ResultIs(interp, message));
        CHECK(T->tcl_DictObjPut(nullptr, bad.get(), x.get(), y.get()) == TCL_ERROR);
        CHECK(T->tcl_DictObjGet(interp, bad.get(), k3.get(), &out) == TCL_ERROR && out == nullptr);
        CHECK(ResultIs(interp, message));
        CHECK(T->tcl_DictObjGet(nullptr, bad.get(), k3.get(), &out) == TCL_ERROR);
        CHECK(T->tcl_DictObjRemove(interp, bad.get(), k3.get()) == TCL_ERROR);
        CHECK(ResultIs(interp, message));
        CHECK(T->tcl_DictObjRemove(nullptr, bad.get(), k3.get()) == TCL_ERROR);
        CHECK(T->tcl_DictObjSize(interp, bad.get(), &size) == TCL_ERROR && size == -1);
        CHECK(ResultIs(interp, message));
        CHECK(T->tcl_DictObjSize(nullptr, bad.get(), &size) == TCL_ERROR);
    }
}

/* Searches: full walks, early ends, empty and failing starts, a search
 * that outlives its value, a copy changed during a search. */
void Searches(Tcl_Interp *interp)
{
    Ref d(T->tcl_NewDictObj());
    for (int i = 0; i < 5; i++) {
        CHECK(T->tcl_DictObjPut(nullptr, d.get(), Str("k" + std::to_string(i)),
                                Str(std::to_string(i))) == TCL_OK);
    }
    DictSearch search;
    Tcl_Obj *key, *value;
    int done = -1, count = 0;

    CHECK(T->tcl_DictObjFirst(interp, d.get(), &search, &key, &value, &done) == TCL_OK);
    {
        Ref copy(Tcl_DuplicateObj(d.get()));
        for (; !done; T->tcl_DictObjNext(&search, &key, &value, &done)) {
            count++;
            CHECK(Get(d.get(), Tcl_GetString(key)) == Tcl_GetString(value));
            CHECK(T->tcl_DictObjPut(nullptr, copy.get(), key, Str("changed")) == TCL_OK);
        }
    }
    CHECK(count == 5);

    CHECK(T->tcl_DictObjFirst(nullptr, d.get(), &search, nullptr, nullptr, &done) == TCL_OK
          && !done);
    T->tcl_DictObjNext(&search, nullptr, &value, &done);
    CHECK(!done);
    T->tcl_DictObjDone(&search);
    T->tcl_DictObjDone(&search);
    T->tcl_DictObjNext(&search, &key, &value, &done);
    CHECK(done == 1);

    Ref empty(T->tcl_NewDictObj());
    key = value = nullptr;
    CHECK(T->tcl_DictObjFirst(interp, empty.get(), &search, &key, &value, &done) == TCL_OK);
    CHECK(done == 1 && key == nullptr && value == nullptr);
    T->tcl_DictObjNext(&search, &key, &value, &done);
    T->tcl_DictObjDone(&search);

    /* The value goes away; the search keeps its entries alive. */
    Tcl_Obj *doomed = Tcl_DuplicateObj(d.get());
    Tcl_IncrRefCount(doomed);
    CHECK(T->tcl_DictObjFirst(interp, doomed, &search, &key, &value, &done) == TCL_OK);
    Tcl_DecrRefCount(doomed);
    for (count = 0; !done; T->tcl_DictObjNext(&search, &key, &value, &done)) {
        count++;
        CHECK(Tcl_GetString(key)[0] == 'k');
    }
    CHECK(count == 5);

    /* Same again, ended early. */
    doomed = Tcl_DuplicateObj(d.get());
    Tcl_IncrRefCount(doomed);
    CHECK(T->tcl_DictObjFirst(interp, doomed, &search, &key, &value, &done) == TCL_OK);
    Tcl_DecrRefCount(doomed);
    T->tcl_DictObjDone(&search);

    Ref bad("a b c");
    CHECK(T->tcl_DictObjFirst(interp, bad.get(), &search, &key, &value, &done) == TCL_ERROR);
    CHECK(ResultIs(interp, "missing value to go with key"));
    CHECK(T->tcl_DictObjFirst(nullptr, bad.get(), &search, &key, &value, &done) == TCL_ERROR);
}

/* Key paths: put and remove at depth, the trace in every mode, shared
 * nested dictionaries, paths through values that are no dictionaries. */
void KeyPaths(Tcl_Interp *interp)
{
    Ref a("a"), b("b"), c("c"), x("x"), y("y"), p("p");
    Tcl_Obj *abc[] = {a.get(), b.get(), c.get()};
    Tcl_Obj *xy[] = {x.get(), y.get()};
    Tcl_Obj *ab[] = {a.get(), b.get()};
    Tcl_Obj *pq[] = {p.get(), y.get()};

    Ref d(T->tcl_NewDictObj());
    CHECK(T->tcl_DictObjPutKeyList(interp, d.get(), 3, abc, Str("v")) == TCL_OK);
    Tcl_Obj *nested = Trace(interp, d.get(), 2, abc, DICT_PATH_READ);
    CHECK(nested != nullptr && nested != DICT_PATH_NON_EXISTENT && Get(nested, "c") == "v");
    CHECK(Trace(interp, d.get(), 2, xy, DICT_PATH_EXISTS) == DICT_PATH_NON_EXISTENT);
    CHECK(Trace(interp, d.get(), 2, xy, DICT_PATH_READ) == nullptr);
    CHECK(ResultIs(interp, "key \"x\" not known in dictionary"));
    CHECK(Trace(nullptr, d.get(), 2, xy, DICT_PATH_READ) == nullptr);
    CHECK(Trace(interp, d.get(), 0, nullptr, DICT_PATH_UPDATE) == d.get());
    CHECK(Trace(interp, d.get(), 2, abc, DICT_PATH_UPDATE | DICT_PATH_EXISTS) != nullptr);
    CHECK(Trace(interp, d.get(), 2, xy, DICT_PATH_CREATE) != nullptr);
    CHECK(Get(Trace(nullptr, d.get(), 1, xy, DICT_PATH_READ), "y") != "<absent>");

    CHECK(T->tcl_DictObjRemoveKeyList(interp, d.get(), 3, abc) == TCL_OK);
    CHECK(T->tcl_DictObjRemoveKeyList(interp, d.get(), 3, abc) == TCL_OK);  /* c absent */
    CHECK(T->tcl_DictObjRemoveKeyList(interp, d.get(), 2, xy) == TCL_OK);
    CHECK(Size(Trace(nullptr, d.get(), 1, xy, DICT_PATH_READ)) == 0);
    Tcl_Obj *zyx[] = {c.get(), y.get(), x.get()};
    CHECK(T->tcl_DictObjRemoveKeyList(interp, d.get(), 3, zyx) == TCL_ERROR);
    CHECK(ResultIs(interp, "key \"c\" not known in dictionary"));
    CHECK(T->tcl_DictObjRemoveKeyList(nullptr, d.get(), 3, zyx) == TCL_ERROR);

    /* A nested dictionary held elsewhere is copied, not changed. */
    Ref inner(T->tcl_NewDictObj());
    CHECK(T->tcl_DictObjPut(nullptr, inner.get(), b.get(), Str("1")) == TCL_OK);
    Ref outer(T->tcl_NewDictObj());
    CHECK(T->tcl_DictObjPut(nullptr, outer.get(), a.get(), inner.get()) == TCL_OK);
    CHECK(T->tcl_DictObjPutKeyList(interp, outer.get(), 2, ab, Str("2")) == TCL_OK);
    CHECK(Get(inner.get(), "b") == "1");
    CHECK(T->tcl_DictObjRemoveKeyList(interp, outer.get(), 2, ab) == TCL_OK);
    CHECK(Get(inner.get(), "b") == "1");

    /* Paths through a value that is no dictionary. */
    Ref v("v");  /* a failed put takes no reference */
    CHECK(T->tcl_DictObjPut(nullptr, d.get(), p.get(), Str("one two three")) == TCL_OK);
    CHECK(T->tcl_DictObjPutKeyList(interp, d.get(), 2, pq, v.get()) == TCL_ERROR);
    CHECK(ResultIs(interp, "missing value to go with key"));
    CHECK(T->tcl_DictObjPutKeyList(nullptr, d.get(), 2, pq, v.get()) == TCL_ERROR);
    CHECK(T->tcl_DictObjRemoveKeyList(interp, d.get(), 2, pq) == TCL_ERROR);
    CHECK(ResultIs(interp, "missing value to go with key"));
    CHECK(Trace(interp, d.get(), 1, pq, DICT_PATH_EXISTS) == nullptr);
    CHECK(ResultIs(interp, "missing value to go with key"));
    Ref bad("a {b");
    CHECK(T->tcl_DictObjPutKeyList(interp, bad.get(), 1, abc, v.get()) == TCL_ERROR);
    CHECK(ResultIs(interp, "unmatched open brace in list"));
    CHECK(T->tcl_DictObjRemoveKeyList(nullptr, bad.get(), 1, abc) == TCL_ERROR);
    CHECK(Trace(nullptr, bad.get(), 0, nullptr, DICT_PATH_READ) == nullptr);
}

/* Conversions from lists, shared lists, numbers and strings; string
 * forms of small and larger dictionaries, nested ones and odd keys. */
void Conversions(Tcl_Interp *interp)
{
    /* Both lists are made before either is converted: a conversion lets
     * go of the elements it does not keep. */
    Tcl_Obj *elements[] = {Str("k"), Str("B"), Str("k"), Str("D")};
    Ref pure(Tcl_NewListObj(4, elements));
    Tcl_Obj *raw = Tcl_NewListObj(4, elements);
    Ref held1(raw), held2(raw);
    CHECK(Size(pure.get()) == 1 && Get(pure.get(), "k") == "D");
    CHECK(Size(raw) == 1 && strcmp(Tcl_GetString(raw), "k B k D") == 0);

    Ref number(Tcl_NewIntObj(5));
    int size;
    CHECK(T->tcl_DictObjSize(interp, number.get(), &size) == TCL_ERROR);
    CHECK(ResultIs(interp, "missing value to go with key"));
    Ref emptyString("");
    CHECK(Size(emptyString.get()) == 0);
    Ref viaType("x 1 y 2");
    CHECK(Tcl_ConvertToType(interp, viaType.get(), Tcl_GetObjType("dict")) == TCL_OK);
    CHECK(Size(viaType.get()) == 2);

    for (int n : {10, 11}) {
        Ref d(T->tcl_NewDictObj());
        CHECK(T->tcl_DictObjPut(nullptr, d.get(), Str("#first"), Str("")) == TCL_OK);
        CHECK(T->tcl_DictObjPut(nullptr, d.get(), Str(""), Str("{x")) == TCL_OK);
        for (int i = 2; i < n; i++) {
            CHECK(T->tcl_DictObjPut(nullptr, d.get(), Str("key " + std::to_string(i)),
                                    Str("a\\b\"c")) == TCL_OK);
        }
        Ref nest(T->tcl_NewDictObj());
        CHECK(T->tcl_DictObjPut(nullptr, nest.get(), Str("in"), d.get()) == TCL_OK);
        CHECK(ListLength(Tcl_GetString(d.get())) == 2 * n);
        Ref again(Tcl_GetString(nest.get()));
        Ref in("in");
        Tcl_Obj *path[] = {in.get()};
        CHECK(Size(Trace(nullptr, again.get(), 1, path, DICT_PATH_READ)) == n);
    }
}

/* The command procedure called directly, and the entry point: again in the
 * same interpreter, in one that holds another version of the package, and
 * in a block that is no interpreter at all. */
void CommandAndEntry(Tcl_Interp *interp)
{
    struct Call {
        std::vector<const char *> words;
        int code;
        const char *result;
    } calls[] = {
        {{"dict", "set", "soakVar", "a", "b", "1"}, TCL_OK, "a {b 1}"},
        {{"dict", "get", "a {b 1}", "a", "b"}, TCL_OK, "1"},
        {{"dict", "bogus"}, TCL_ERROR, nullptr},
        {{"dict"}, TCL_ERROR, "wrong # args: should be \"dict subcommand ?arg ...?\""},
        {{"dict", "incr", "soakVar", "n", "x"}, TCL_ERROR, "expected integer but got \"x\""},
    };
    for (const Call &call : calls) {
        std::vector<Tcl_Obj *> objv;
        for (const char *word : call.words) {
            objv.push_back(Str(word));
            Tcl_IncrRefCount(objv.back());
        }
        int code = Command(nullptr, interp, static_cast<int>(objv.size()), objv.data());
        CHECK(code == call.code);
        CHECK(call.result == nullptr || strcmp(Tcl_GetStringResult(interp), call.result) == 0);
        Tcl_ResetResult(interp);
        for (Tcl_Obj *objPtr : objv) {
            Tcl_DecrRefCount(objPtr);
        }
    }
    Tcl_UnsetVar(interp, "soakVar", 0);

    CHECK(Init(interp) == TCL_OK);

    Tcl_Interp *other = Tcl_CreateInterp();
    CHECK(Tcl_PkgProvide(other, "dict", "1.0") == TCL_OK);
    CHECK(Init(other) == TCL_ERROR);
    Tcl_CmdInfo info;
    CHECK(!Tcl_GetCommandInfo(other, "dict", &info)
          || reinterpret_cast<void *>(info.objProc) != reinterpret_cast<void *>(Command));
    Tcl_DeleteInterp(other);

    static void *fake[512];  /* zero-filled: no stub table at all */
    CHECK(Init(reinterpret_cast<Tcl_Interp *>(fake)) == TCL_ERROR);
}

void Round(Tcl_Interp *interp)
{
    SingleKeys(interp);
    Searches(interp);
    KeyPaths(interp);
    Conversions(interp);
    CommandAndEntry(interp);
}

long Setting(const char *name, long fallback)
{
    const char *text = getenv(name);
    return (text != nullptr && *text != '\0') ? strtol(text, nullptr, 10) : fallback;
}

}  // namespace

int main(int, char **argv)
{
    if (embed::UnderInstrumentation()) {
        printf("soak.capi skipped: under valgrind or a sanitizer\n");
        return 77;
    }
    Tcl_FindExecutable(argv[0]);
    std::string error;
    Tcl_Interp *interp = embed::NewDictInterp(&T, &error);
    if (interp == nullptr) {
        fprintf(stderr, "soak-capi: %s\n", error.c_str());
        return 1;
    }
    Trace = reinterpret_cast<embed::TraceFn *>(embed::Sym("TclTraceDictPath"));
    Command = reinterpret_cast<Tcl_ObjCmdProc *>(embed::Sym("Tcl_DictObjCmd"));
    Init = reinterpret_cast<embed::InitFn *>(embed::Sym("Dict_Init"));
    if (Trace == nullptr || Command == nullptr || Init == nullptr) {
        fprintf(stderr, "soak-capi: exported names not found in %s\n", embed::LibraryPath());
        return 1;
    }

    const long rounds = Setting("DICT_SOAK_ROUNDS", 4000);
    const long toleranceKB = Setting("DICT_SOAK_TOLERANCE_KB", 64);
    const long step = 50;

    Round(interp);
    if (failures > 0) {
        fprintf(stderr, "soak-capi: %d check(s) failed in the first round\n", failures);
        return 1;
    }
    for (int i = 0; i < 500; i++) {
        Round(interp);
    }
    /*
     * The allocator's heap breathes a little, so single readings are not
     * compared: "before" is the highest reading of the first quarter,
     * "after" the lowest of the last.  A leak grows the set steadily
     * over the half between them.
     */
    std::vector<long> readings;
    for (long i = 0; i < rounds; i++) {
        Round(interp);
        if (i % step == 0) {
            readings.push_back(embed::RssKB());
        }
    }
    size_t quarter = std::max<size_t>(1, readings.size() / 4);
    long before = *std::max_element(readings.begin(), readings.begin() + quarter);
    long after = *std::min_element(readings.end() - quarter, readings.end());
    printf("soak.capi: rss before %ld kB after %ld kB over %ld rounds (tolerance %ld kB)\n",
           before, after, rounds, toleranceKB);
    if (failures > 0) {
        fprintf(stderr, "soak-capi: %d check(s) failed\n", failures);
        return 1;
    }
    if (before < 0 || after - before > toleranceKB) {
        fprintf(stderr, "soak-capi: resident set grew by %ld kB\n", after - before);
        return 1;
    }
    Tcl_DeleteInterp(interp);
    return 0;
}
