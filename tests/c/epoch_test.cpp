/*
 * epoch_test.cpp --
 *
 *	The epoch rule: which operations advance a dictionary's epoch (and
 *	drop its string form) and which leave it alone, on one level and
 *	along key paths.  The panics that an advanced epoch causes in a
 *	running search are in panic_test.cpp.
 */

#include "host.h"

#include <functional>

namespace {

class EpochTest : public DictTest {};

TEST_F(EpochTest, SingleLevelOperations)
{
    struct Case {
        const char *name;
        std::function<void(Tcl_Interp *, Tcl_Obj *)> op;
        int advance;
        bool dropsString;
    };
    const Case cases[] = {
        {"put of a new key", [](Tcl_Interp *ip, Tcl_Obj *d) {
             ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(ip, d, Ref("c").get(), Ref("3").get()));
         }, 1, true},
        {"put over an existing key", [](Tcl_Interp *ip, Tcl_Obj *d) {
             ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(ip, d, Ref("a").get(), Ref("9").get()));
         }, 1, true},
        {"put of the value already stored", [](Tcl_Interp *ip, Tcl_Obj *d) {
             ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(ip, d, Ref("a").get(), Lookup(d, "a")));
         }, 1, true},
        {"remove of a present key", [](Tcl_Interp *ip, Tcl_Obj *d) {
             ASSERT_EQ(TCL_OK, T->tcl_DictObjRemove(ip, d, Ref("a").get()));
         }, 1, true},
        {"remove of an absent key", [](Tcl_Interp *ip, Tcl_Obj *d) {
             ASSERT_EQ(TCL_OK, T->tcl_DictObjRemove(ip, d, Ref("zz").get()));
         }, 0, true},
        {"put key list of one key", [](Tcl_Interp *ip, Tcl_Obj *d) {
             Tcl_Obj *keys[] = {Str("c")};
             ASSERT_EQ(TCL_OK, T->tcl_DictObjPutKeyList(ip, d, 1, keys, Str("3")));
         }, 1, true},
        {"remove key list of one absent key", [](Tcl_Interp *ip, Tcl_Obj *d) {
             Ref key("zz");
             Tcl_Obj *keys[] = {key.get()};
             ASSERT_EQ(TCL_OK, T->tcl_DictObjRemoveKeyList(ip, d, 1, keys));
         }, 1, true},
        {"get", [](Tcl_Interp *, Tcl_Obj *d) { (void) Lookup(d, "a"); }, 0, false},
        {"size", [](Tcl_Interp *ip, Tcl_Obj *d) {
             int size;
             ASSERT_EQ(TCL_OK, T->tcl_DictObjSize(ip, d, &size));
         }, 0, false},
        {"a whole search", [](Tcl_Interp *, Tcl_Obj *d) { (void) Contents(d); }, 0, false},
        {"duplication", [](Tcl_Interp *, Tcl_Obj *d) {
             Ref copy(Tcl_DuplicateObj(d));
             EXPECT_EQ(0, Rec(copy.get())->epoch);
         }, 0, false},
        {"generating the string form", [](Tcl_Interp *, Tcl_Obj *d) {
             Tcl_InvalidateStringRep(d);
             (void) Tcl_GetString(d);
         }, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ref d = MakeDict({{"a", "1"}, {"b", "2"}});
        (void) Tcl_GetString(d.get());
        const int before = Rec(d.get())->epoch;
        c.op(interp, d.get());
        EXPECT_EQ(before + c.advance, Rec(d.get())->epoch);
        EXPECT_EQ(c.dropsString, d->bytes == nullptr);
    }
}

/*
 * Removing an absent last key removes nothing, yet every dictionary on
 * the path drops its string form and advances; a sibling off the path is
 * not touched, and every chain link is NULL afterwards.
 */
TEST_F(EpochTest, RemoveKeyListOfAbsentKeyAdvancesTheWholePath)
{
    Ref root(T->tcl_NewDictObj());
    Tcl_Obj *path[] = {Str("a"), Str("b"), Str("x")};
    for (Tcl_Obj *k : path) {
        Tcl_IncrRefCount(k);
    }
    ASSERT_EQ(TCL_OK, T->tcl_DictObjPutKeyList(interp, root.get(), 3, path, Str("1")));
    Ref sibling = MakeDict({{"s", "t"}});
    ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(interp, root.get(), Ref("side").get(), sibling.get()));

    Tcl_Obj *a = Lookup(root.get(), "a");
    Tcl_Obj *b = Lookup(a, "b");
    Tcl_Obj *const levels[] = {root.get(), a, b};
    (void) Tcl_GetString(root.get());  /* gives every level a string form */
    int before[3];
    for (int i = 0; i < 3; i++) {
        ASSERT_NE(nullptr, levels[i]->bytes);
        before[i] = Rec(levels[i])->epoch;
    }
    const int siblingEpoch = Rec(sibling.get())->epoch;

    Tcl_Obj *absent[] = {path[0], path[1], Str("absent")};
    Ref hold(absent[2]);
    ASSERT_EQ(TCL_OK, T->tcl_DictObjRemoveKeyList(interp, root.get(), 3, absent));
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE("level " + std::to_string(i));
        EXPECT_EQ(before[i] + 1, Rec(levels[i])->epoch);
        EXPECT_EQ(nullptr, levels[i]->bytes);
        EXPECT_EQ(nullptr, Rec(levels[i])->chain);
    }
    EXPECT_EQ(a, Lookup(root.get(), "a")) << "an unshared level is changed in place";
    EXPECT_EQ((Pairs{{"x", "1"}}), Contents(b));
    EXPECT_EQ(siblingEpoch, Rec(sibling.get())->epoch);
    EXPECT_NE(nullptr, sibling->bytes);
    for (Tcl_Obj *k : path) {
        Tcl_DecrRefCount(k);
    }
}

/*
 * A trace in update mode through a nested dictionary that is also held
 * elsewhere replaces it by a copy and advances the parent by one; an
 * unshared one is used in place and the parent stays.  Either way the
 * reached dictionary is linked to its parent.
 */
TEST_F(EpochTest, UpdateTraceCopiesSharedNestedAndAdvancesParent)
{
    TraceFn *trace = reinterpret_cast<TraceFn *>(Sym("TclTraceDictPath"));
    ASSERT_NE(nullptr, trace);
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "nested held elsewhere" : "nested held by the parent alone");
        Ref root = MakeDict({{"b", "2"}});
        Tcl_Obj *inner = T->tcl_NewDictObj();
        ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(interp, inner, Ref("x").get(), Ref("1").get()));
        ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(interp, root.get(), Ref("a").get(), inner));
        Ref other(inner);  /* keeps inner alive to the end of the case */
        if (!shared) {
            Tcl_DecrRefCount(inner);  /* only the parent holds it */
            ASSERT_EQ(1, inner->refCount);
        }
        const int rootEpoch = Rec(root.get())->epoch;
        const int innerEpoch = Rec(inner)->epoch;
        Rec(root.get())->chain = root.get();  /* a stale link the trace must clear */

        Ref key("a");
        Tcl_Obj *keys[] = {key.get()};
        Tcl_Obj *reached = trace(interp, root.get(), 1, keys, DICT_PATH_UPDATE);
        ASSERT_NE(nullptr, reached);
        EXPECT_EQ(nullptr, Rec(root.get())->chain);
        EXPECT_EQ(root.get(), Rec(reached)->chain);
        EXPECT_EQ(reached, Lookup(root.get(), "a"));
        if (shared) {
            EXPECT_NE(inner, reached);
            EXPECT_EQ(rootEpoch + 1, Rec(root.get())->epoch);
            EXPECT_EQ(1, inner->refCount) << "the parent let go of the shared value";
            EXPECT_EQ(1, reached->refCount);
            EXPECT_EQ(0, Rec(reached)->epoch);
            EXPECT_EQ((Pairs{{"x", "1"}}), Contents(reached));
        } else {
            EXPECT_EQ(inner, reached);
            EXPECT_EQ(rootEpoch, Rec(root.get())->epoch);
        }
        EXPECT_EQ(innerEpoch, Rec(inner)->epoch);
        if (!shared) {
            Tcl_IncrRefCount(inner);  /* balance `other` */
        }
    }
}

/*
 * The same through Tcl_DictObjPutKeyList: the other holder keeps the old
 * contents; the parent advances for the copy and again for the change.
 */
TEST_F(EpochTest, PutKeyListThroughSharedNestedChangesACopy)
{
    Ref root(T->tcl_NewDictObj());
    Ref inner = MakeDict({{"x", "1"}});
    ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(interp, root.get(), Ref("a").get(), inner.get()));
    ASSERT_EQ(2, inner->refCount);
    (void) Tcl_GetString(root.get());
    const int rootEpoch = Rec(root.get())->epoch;
    const int innerEpoch = Rec(inner.get())->epoch;

    Ref ka("a"), kx("x");
    Tcl_Obj *keys[] = {ka.get(), kx.get()};
    ASSERT_EQ(TCL_OK, T->tcl_DictObjPutKeyList(interp, root.get(), 2, keys, Str("2")));
    Tcl_Obj *copy = Lookup(root.get(), "a");
    EXPECT_NE(inner.get(), copy);
    EXPECT_EQ((Pairs{{"x", "1"}}), Contents(inner.get()))
        << "the other holder sees the old contents";
    EXPECT_EQ(innerEpoch, Rec(inner.get())->epoch);
    EXPECT_NE(nullptr, inner->bytes);
    EXPECT_EQ(1, inner->refCount);
    EXPECT_EQ((Pairs{{"x", "2"}}), Contents(copy));
    EXPECT_EQ(rootEpoch + 2, Rec(root.get())->epoch);
    EXPECT_EQ(1, Rec(copy)->epoch);
    EXPECT_EQ(nullptr, root->bytes);
    EXPECT_EQ(nullptr, copy->bytes);
    EXPECT_EQ(nullptr, Rec(root.get())->chain);
    EXPECT_EQ(nullptr, Rec(copy)->chain);
}

}  // namespace
