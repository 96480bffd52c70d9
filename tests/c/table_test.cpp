/*
 * table_test.cpp --
 *
 *	The package as a compiled client meets it: the exported table (magic,
 *	hooks, slot order against the exported names), Dict_Init in its
 *	failing and repeated cases, the registered type, and proof that the
 *	library's own calls reach its own functions rather than the host's
 *	functions of the same names.
 */

#include "host.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

class TableTest : public DictTest {};

/* The command procedure behind a command name, or NULL. */
Tcl_ObjCmdProc *CommandProc(Tcl_Interp *interp, const char *name)
{
    Tcl_CmdInfo info;
    if (!Tcl_GetCommandInfo(interp, name, &info)) {
        return nullptr;
    }
    return info.objProc;
}

int Eval(Tcl_Interp *interp, const std::string &script)
{
    return Tcl_EvalEx(interp, script.c_str(), -1, TCL_EVAL_GLOBAL);
}

/*
 * The client data of the package is the exported table.  Read through a
 * layout of its own (an int, a pointer, eleven function pointers), it
 * begins with the stub magic and no hooks, and slot i holds the function
 * exported under the i-th name, not the host's function of that name.
 */
TEST_F(TableTest, SlotsHoldTheExportedFunctionsInOrder)
{
    struct RawTable {
        int magic;
        const void *hooks;
        void *slots[11];
    };
    static const char *const names[11] = {
        "Tcl_DictObjPut",        "Tcl_DictObjGet",           "Tcl_DictObjRemove",
        "Tcl_DictObjSize",       "Tcl_DictObjFirst",         "Tcl_DictObjNext",
        "Tcl_DictObjDone",       "Tcl_DictObjPutKeyList",    "Tcl_DictObjRemoveKeyList",
        "Tcl_NewDictObj",        "Tcl_DbNewDictObj",
    };
    void *clientData = nullptr;
    EXPECT_STREQ(DICT_PACKAGE_VERSION, Tcl_PkgRequireEx(interp, "dict", "8.5", 0, &clientData));
    ASSERT_EQ(Sym("dictStubs"), clientData);
    const RawTable *raw = static_cast<const RawTable *>(clientData);
    EXPECT_EQ(static_cast<int>(0xFCA3BACFu), raw->magic);
    EXPECT_EQ(static_cast<int>(TCL_STUB_MAGIC), raw->magic);
    EXPECT_EQ(nullptr, raw->hooks);
    for (int i = 0; i < 11; i++) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(Sym(names[i]), raw->slots[i]) << "slot " << i + 1;
        EXPECT_NE(HostSym(names[i]), raw->slots[i])
            << "the host's function of that name is in the table";
    }
    /* The header's record agrees with that layout. */
    EXPECT_EQ(raw->slots[0], reinterpret_cast<void *>(T->tcl_DictObjPut));
    EXPECT_EQ(raw->slots[10], reinterpret_cast<void *>(T->tcl_DbNewDictObj));
    EXPECT_STREQ(DICT_PACKAGE_VERSION, Tcl_PkgPresent(interp, "dict", nullptr, 0));
}

/*
 * Slots 10 and 11 make an empty dictionary of our type with no references
 * and no string form, whose string form is empty.
 */
TEST_F(TableTest, NewDictionaryIsEmpty)
{
    for (int slot : {10, 11}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        Tcl_Obj *d = slot == 10 ? T->tcl_NewDictObj() : T->tcl_DbNewDictObj(nullptr, 77);
        EXPECT_EQ(0, d->refCount);
        EXPECT_EQ(nullptr, d->bytes);
        EXPECT_EQ(Tcl_GetObjType("dict"), d->typePtr);
        Ref hold(d);
        int size = -1;
        ASSERT_EQ(TCL_OK, T->tcl_DictObjSize(interp, d, &size));
        EXPECT_EQ(0, size);
        int length = -1;
        EXPECT_STREQ("", Tcl_GetStringFromObj(d, &length));
        EXPECT_EQ(0, length);
        EXPECT_EQ(1, Rec(d)->refCount);
        EXPECT_EQ(0, Rec(d)->epoch);
        EXPECT_EQ(nullptr, Rec(d)->chain);
    }
}

/*
 * The type registered as "dict" is ours after Dict_Init, although the
 * host had registered a type of that name first.
 */
TEST_F(TableTest, RegisteredTypeIsOurs)
{
    EXPECT_EQ(OurType(), Tcl_GetObjType("dict"));
    EXPECT_STREQ("dict", OurType()->name);
#if TCL_MAJOR_VERSION > 8 || TCL_MINOR_VERSION >= 5
    ASSERT_NE(nullptr, hostDictTypeAtStart) << "this host registers a dict type of its own";
#endif
    if (hostDictTypeAtStart != nullptr) {
        EXPECT_NE(hostDictTypeAtStart, OurType());
    }
}

/*
 * Values changed through the library's own code carry our type: a
 * variable set by the script command, and a string changed through the
 * table.  Had an internal call bound to the host's function of the same
 * name, the value would carry the host's type.
 */
TEST_F(TableTest, OwnCallsReachOwnFunctions)
{
    EXPECT_EQ(reinterpret_cast<Tcl_ObjCmdProc *>(Sym("Tcl_DictObjCmd")), CommandProc(interp, "dict"));
    ASSERT_EQ(TCL_OK, Eval(interp, "dict set v a 1")) << Result(interp);
    Tcl_Obj *v = Tcl_GetVar2Ex(interp, "v", nullptr, TCL_GLOBAL_ONLY);
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(OurType(), v->typePtr);
    ASSERT_EQ(TCL_OK, Eval(interp, "dict get $v a")) << Result(interp);
    EXPECT_EQ("1", Result(interp));
    ASSERT_EQ(TCL_OK, Eval(interp, "dict set v b c d 2")) << Result(interp);
    v = Tcl_GetVar2Ex(interp, "v", nullptr, TCL_GLOBAL_ONLY);
    EXPECT_EQ(OurType(), v->typePtr);
    EXPECT_EQ(OurType(), Lookup(Lookup(v, "b"), "c")->typePtr);

    Ref s("x 1");
    ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(interp, s.get(), Ref("y").get(), Ref("2").get()));
    EXPECT_EQ(OurType(), s->typePtr);
    EXPECT_STREQ("2", Tcl_GetString(Lookup(s.get(), "y")));
    EXPECT_EQ((Pairs{{"x", "1"}, {"y", "2"}}), Contents(s.get()));
}

/*
 * A second Dict_Init in the same interpreter succeeds and creates the
 * command anew.
 */
TEST_F(TableTest, SecondInitRecreatesTheCommand)
{
    InitFn *init = reinterpret_cast<InitFn *>(Sym("Dict_Init"));
    ASSERT_NE(nullptr, init);
    ASSERT_EQ(TCL_OK, Tcl_DeleteCommand(interp, "dict"));
    ASSERT_EQ(nullptr, CommandProc(interp, "dict"));
    EXPECT_EQ(TCL_OK, init(interp)) << Result(interp);
    EXPECT_EQ(reinterpret_cast<Tcl_ObjCmdProc *>(Sym("Tcl_DictObjCmd")), CommandProc(interp, "dict"));
    EXPECT_STREQ(DICT_PACKAGE_VERSION, Tcl_PkgPresent(interp, "dict", nullptr, 0));
    EXPECT_EQ(OurType(), Tcl_GetObjType("dict"));
    ASSERT_EQ(TCL_OK, Eval(interp, "dict size [dict create a 1 b 2]")) << Result(interp);
    EXPECT_EQ("2", Result(interp));
}

/*
 * Package "dict" already provided at another version: loading fails and
 * leaves nothing of ours in the interpreter, the interpreter's own dict
 * command (the host's, here) untouched, and the type unregistered.  Runs
 * in a fresh child process, in which no interpreter has loaded the
 * package before; the child reports each failed check on stderr.
 */
int CheckConflictingLoad()
{
    int failures = 0;
    auto check = [&](bool ok, const std::string &what) {
        if (!ok) {
            fprintf(stderr, "check failed: %s\n", what.c_str());
            failures++;
        }
    };
    const char *path = embed::LibraryPath();
    if (*path == '\0') {
        fprintf(stderr, "DICT_LIBRARY is not set\n");
        return 1;
    }
    Tcl_Interp *interp = Tcl_CreateInterp();
    check(Tcl_Init(interp) == TCL_OK, "Tcl_Init");
    Tcl_ObjCmdProc *before = CommandProc(interp, "dict");
    check(Tcl_PkgProvide(interp, "dict", "1.0") == TCL_OK, "provide 1.0");

    Tcl_Obj *script = Tcl_NewListObj(0, nullptr);
    Tcl_IncrRefCount(script);
    Tcl_ListObjAppendElement(nullptr, script, Str("load"));
    Tcl_ListObjAppendElement(nullptr, script, Str(path));
    Tcl_ListObjAppendElement(nullptr, script, Str("Dict"));
    check(Tcl_EvalObjEx(interp, script, TCL_EVAL_GLOBAL) == TCL_ERROR, "load fails");
    check(Result(interp).find("1.0") != std::string::npos, "message: " + Result(interp));
    check(std::string("1.0") == Tcl_PkgPresent(interp, "dict", nullptr, 0), "still 1.0");
    check(CommandProc(interp, "dict") == before, "dict command untouched");
    std::string notLoaded;
    Tcl_ObjCmdProc *ours =
        reinterpret_cast<Tcl_ObjCmdProc *>(embed::SymIn(path, "Tcl_DictObjCmd", &notLoaded));
    check(notLoaded.empty(), "library stays loaded");
    if (notLoaded.empty()) {
        check(ours != nullptr && CommandProc(interp, "dict") != ours, "dict command is not ours");
    }
    check(Tcl_GetObjType("dict") == hostDictTypeAtStart, "type not registered");

    /* The control: a clean interpreter loads the package and our type. */
    Tcl_Interp *clean = Tcl_CreateInterp();
    check(Tcl_Init(clean) == TCL_OK, "Tcl_Init");
    check(Tcl_EvalObjEx(clean, script, TCL_EVAL_GLOBAL) == TCL_OK, "load in a clean interp");
    check(ours != nullptr && CommandProc(clean, "dict") == ours, "clean interp has our command");
    check(Tcl_GetObjType("dict") != hostDictTypeAtStart, "our type registered");
    Tcl_DecrRefCount(script);
    Tcl_DeleteInterp(clean);
    Tcl_DeleteInterp(interp);
    fprintf(stderr, "%d checks failed\n", failures);
    return failures;
}

TEST(InitDeathTest, ConflictingVersionLeavesNothingOfOurs)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int failures = CheckConflictingLoad();
            fflush(stderr);
            _exit(failures == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "0 checks failed");
}

/*
 * An interpreter without a usable stub table: a zero-filled block has
 * none, and in the second block every word points at a table whose magic
 * is wrong.  Dict_Init fails on both; the library keeps working in the
 * real interpreter afterwards.
 */
TEST_F(TableTest, InitRefusesInterpreterWithoutStubTable)
{
    InitFn *init = reinterpret_cast<InitFn *>(Sym("Dict_Init"));
    ASSERT_NE(nullptr, init);
    constexpr size_t kWords = 4096 / sizeof(void *);
    static void *noTable[kWords];
    static union {
        int magic;
        void *words[kWords];
    } badTable;
    static void *pointsAtBad[kWords];
    memset(noTable, 0, sizeof noTable);
    memset(&badTable, 0, sizeof badTable);
    badTable.magic = static_cast<int>(0x12345678);
    for (size_t i = 0; i < kWords; i++) {
        pointsAtBad[i] = &badTable;
    }
    EXPECT_EQ(TCL_ERROR, init(reinterpret_cast<Tcl_Interp *>(noTable)));
    EXPECT_EQ(TCL_ERROR, init(reinterpret_cast<Tcl_Interp *>(pointsAtBad)));

    ASSERT_EQ(TCL_OK, Eval(interp, "dict get [dict create a 1] a")) << Result(interp);
    EXPECT_EQ("1", Result(interp));
    Ref d(T->tcl_NewDictObj());
    ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(interp, d.get(), Ref("k").get(), Ref("v").get()));
    EXPECT_STREQ("k v", Tcl_GetString(d.get()));
}

}  // namespace
