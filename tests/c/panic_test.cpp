/*
 * panic_test.cpp --
 *
 *	Misuse of the C interface stops the process through the interpreter's
 *	panic with a fixed message.  Death tests run in the threadsafe style:
 *	the child re-executes the program, so it builds its own interpreter
 *	and loads the package afresh in the fixture before the statement.
 */

#include "host.h"

#include <functional>

namespace {

class PanicDeathTest : public DictTest {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        DictTest::SetUp();
    }
};

/* A value that two holders share; deliberately never released. */
Tcl_Obj *Shared(Tcl_Obj *objPtr)
{
    Tcl_IncrRefCount(objPtr);
    Tcl_IncrRefCount(objPtr);
    return objPtr;
}

/* A held key list of one key. */
Tcl_Obj *const *OneKey()
{
    static Tcl_Obj *keys[1];
    keys[0] = Str("k");
    Tcl_IncrRefCount(keys[0]);
    return keys;
}

/* A held, unshared dictionary with a search started on it. */
Tcl_Obj *Searched(const Pairs &pairs, DictSearch *search)
{
    Tcl_Obj *d = T->tcl_NewDictObj();
    Tcl_IncrRefCount(d);
    for (const auto &kv : pairs) {
        T->tcl_DictObjPut(nullptr, d, Str(kv.first), Str(kv.second));
    }
    int done = 1;
    T->tcl_DictObjFirst(nullptr, d, search, nullptr, nullptr, &done);
    return done ? nullptr : d;
}

/* Steps a search twice, so any change before it is seen. */
void StepTwice(DictSearch *search)
{
    int done;
    T->tcl_DictObjNext(search, nullptr, nullptr, &done);
    T->tcl_DictObjNext(search, nullptr, nullptr, &done);
}

TEST_F(PanicDeathTest, MisuseStopsTheProcessWithItsMessage)
{
    struct Case {
        const char *message;
        std::function<void()> misuse;
    };
    const Case cases[] = {
        {"Tcl_DictObjPut called with shared object", [] {
             T->tcl_DictObjPut(nullptr, Shared(T->tcl_NewDictObj()), Str("k"), Str("v"));
         }},
        {"Tcl_DictObjRemove called with shared object", [] {
             T->tcl_DictObjRemove(nullptr, Shared(Str("k v")), Str("k"));
         }},
        {"Tcl_DictObjPutKeyList called with shared object", [] {
             T->tcl_DictObjPutKeyList(nullptr, Shared(T->tcl_NewDictObj()), 1, OneKey(), Str("v"));
         }},
        {"Tcl_DictObjPutKeyList called with empty key list", [] {
             Tcl_Obj *d = T->tcl_NewDictObj();
             Tcl_IncrRefCount(d);
             T->tcl_DictObjPutKeyList(nullptr, d, 0, OneKey(), Str("v"));
         }},
        {"Tcl_DictObjRemoveKeyList called with shared object", [] {
             T->tcl_DictObjRemoveKeyList(nullptr, Shared(Str("k v")), 1, OneKey());
         }},
        {"Tcl_DictObjRemoveKeyList called with empty key list", [] {
             Tcl_Obj *d = Str("k v");
             Tcl_IncrRefCount(d);
             T->tcl_DictObjRemoveKeyList(nullptr, d, 0, OneKey());
         }},
        /* Every change that advances the epoch, seen by the next step. */
        {"concurrent dictionary modification and search", [] {
             DictSearch search;
             Tcl_Obj *d = Searched({{"a", "1"}, {"b", "2"}, {"c", "3"}}, &search);
             T->tcl_DictObjPut(nullptr, d, Str("d"), Str("4"));
             StepTwice(&search);
         }},
        {"concurrent dictionary modification and search", [] {
             DictSearch search;
             Tcl_Obj *d = Searched({{"a", "1"}, {"b", "2"}, {"c", "3"}}, &search);
             Tcl_Obj *same = Str("a");
             Tcl_Obj *stored;
             T->tcl_DictObjGet(nullptr, d, same, &stored);
             T->tcl_DictObjPut(nullptr, d, same, stored);  /* same value again */
             StepTwice(&search);
         }},
        {"concurrent dictionary modification and search", [] {
             DictSearch search;
             Tcl_Obj *d = Searched({{"a", "1"}, {"b", "2"}, {"c", "3"}}, &search);
             T->tcl_DictObjRemove(nullptr, d, Str("b"));
             StepTwice(&search);
         }},
        {"concurrent dictionary modification and search", [] {
             /* Removing an absent key at the end of a path still counts as
              * a change of the nested dictionary being walked. */
             Tcl_Obj *root = T->tcl_NewDictObj();
             Tcl_IncrRefCount(root);
             Tcl_Obj *keys[] = {Str("n"), Str("absent")};
             Tcl_IncrRefCount(keys[0]);
             Tcl_IncrRefCount(keys[1]);
             T->tcl_DictObjPutKeyList(nullptr, root, 1, keys, Str("x 1 y 2"));
             Tcl_Obj *nested;
             T->tcl_DictObjGet(nullptr, root, keys[0], &nested);
             DictSearch search;
             int done;
             T->tcl_DictObjFirst(nullptr, nested, &search, nullptr, nullptr, &done);
             T->tcl_DictObjRemoveKeyList(nullptr, root, 2, keys);
             StepTwice(&search);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_DEATH(c.misuse(), c.message);
    }
}

/*
 * The control for the cases above: the same steps without the change run
 * to the end, and removing an absent key is no change at all.
 */
TEST_F(PanicDeathTest, SearchSurvivesWhatIsNoChange)
{
    DictSearch search;
    Tcl_Obj *d = Searched({{"a", "1"}, {"b", "2"}, {"c", "3"}}, &search);
    ASSERT_NE(nullptr, d);
    Ref absent("absent");
    ASSERT_EQ(TCL_OK, T->tcl_DictObjRemove(nullptr, d, absent.get()));
    StepTwice(&search);
    int done = 0;
    T->tcl_DictObjNext(&search, nullptr, nullptr, &done);
    EXPECT_EQ(1, done);
    EXPECT_EQ(1, Rec(d)->refCount);
    Tcl_DecrRefCount(d);
}

}  // namespace
