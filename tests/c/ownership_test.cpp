/*
 * ownership_test.cpp --
 *
 *	Reference counts after each entry point, on success and on every
 *	error path: the table holds one reference per key, the record one per
 *	stored value, Get hands out borrowed values, Put takes its own
 *	reference, and duplication is shallow.
 */

#include "host.h"

#include <functional>

namespace {

class OwnershipTest : public DictTest {};

/*
 * Put, Get and Remove, step by step, with the counts of every key and
 * value object the test holds.
 */
TEST_F(OwnershipTest, SingleKeyOperationsHoldExactlyTheirReferences)
{
    Ref d(T->tcl_NewDictObj());
    Ref k("k"), v("v");

    ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(interp, d.get(), k.get(), v.get()));
    EXPECT_EQ(2, k->refCount) << "the table holds one reference to the key";
    EXPECT_EQ(2, v->refCount) << "the record holds one reference to the value";

    Tcl_Obj *got = nullptr;
    ASSERT_EQ(TCL_OK, T->tcl_DictObjGet(interp, d.get(), k.get(), &got));
    EXPECT_EQ(v.get(), got);
    EXPECT_EQ(2, v->refCount) << "Get hands out a borrowed value";

    /* Another key object with the same string: the entry keeps its key. */
    Ref k2("k"), v2("w");
    ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(interp, d.get(), k2.get(), v2.get()));
    EXPECT_EQ(1, k2->refCount) << "a second key object of the same string is not retained";
    EXPECT_EQ(2, k->refCount);
    EXPECT_EQ(1, v->refCount) << "the replaced value is released";
    EXPECT_EQ(2, v2->refCount);
    DictSearch search;
    Tcl_Obj *keyPtr = nullptr;
    int done = 1;
    ASSERT_EQ(TCL_OK, T->tcl_DictObjFirst(interp, d.get(), &search, &keyPtr, nullptr, &done));
    EXPECT_EQ(k.get(), keyPtr);
    T->tcl_DictObjDone(&search);

    /* Re-putting the stored value whose only holder is the dictionary. */
    Tcl_Obj *lone = Tcl_NewIntObj(12345);
    const Tcl_ObjType *intType = lone->typePtr;
    ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(interp, d.get(), k.get(), lone));
    EXPECT_EQ(1, v2->refCount);
    ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(interp, d.get(), k.get(), lone));
    EXPECT_EQ(1, lone->refCount) << "count goes up before it goes down";
    EXPECT_EQ(intType, lone->typePtr) << "value was freed while stored again";
    EXPECT_EQ(12345, lone->internalRep.longValue);
    EXPECT_EQ(lone, Lookup(d.get(), "k"));

    /* Remove gives back the key's and the value's reference. */
    Ref held(lone);
    EXPECT_EQ(2, lone->refCount);
    ASSERT_EQ(TCL_OK, T->tcl_DictObjRemove(interp, d.get(), k2.get()));
    EXPECT_EQ(1, k->refCount);
    EXPECT_EQ(1, held->refCount);
    /* Removing an absent key touches no count. */
    ASSERT_EQ(TCL_OK, T->tcl_DictObjRemove(interp, d.get(), k.get()));
    EXPECT_EQ(1, k->refCount);
    int size = -1;
    ASSERT_EQ(TCL_OK, T->tcl_DictObjSize(interp, d.get(), &size));
    EXPECT_EQ(0, size);
    EXPECT_EQ(1, d->refCount) << "no entry point takes a reference to the dictionary";
}

/*
 * Every entry point that converts, given a value that is no dictionary:
 * TCL_ERROR, the conversion's message (none with a NULL interpreter), no
 * reference taken to any argument, no out-argument written, and the value
 * left as the failed conversion leaves it.
 */
TEST_F(OwnershipTest, ConversionFailureTakesNothingAndWritesNothing)
{
    Tcl_Obj *const sentinel = reinterpret_cast<Tcl_Obj *>(0x5a5a);
    struct Op {
        const char *name;
        std::function<int(Tcl_Interp *, Tcl_Obj *, Tcl_Obj *, Tcl_Obj *)> call;
    };
    const Op ops[] = {
        {"put", [](Tcl_Interp *ip, Tcl_Obj *d, Tcl_Obj *k, Tcl_Obj *v) {
             return T->tcl_DictObjPut(ip, d, k, v);
         }},
        {"get", [&](Tcl_Interp *ip, Tcl_Obj *d, Tcl_Obj *k, Tcl_Obj *) {
             Tcl_Obj *out = sentinel;
             int code = T->tcl_DictObjGet(ip, d, k, &out);
             EXPECT_EQ(sentinel, out) << "value pointer written";
             return code;
         }},
        {"remove", [](Tcl_Interp *ip, Tcl_Obj *d, Tcl_Obj *k, Tcl_Obj *) {
             return T->tcl_DictObjRemove(ip, d, k);
         }},
        {"size", [](Tcl_Interp *ip, Tcl_Obj *d, Tcl_Obj *, Tcl_Obj *) {
             int size = -7;
             int code = T->tcl_DictObjSize(ip, d, &size);
             EXPECT_EQ(-7, size) << "size written";
             return code;
         }},
        {"first", [&](Tcl_Interp *ip, Tcl_Obj *d, Tcl_Obj *, Tcl_Obj *) {
             DictSearch search;
             search.epoch = 4242;
             Tcl_Obj *key = sentinel, *value = sentinel;
             int done = -7;
             int code = T->tcl_DictObjFirst(ip, d, &search, &key, &value, &done);
             EXPECT_EQ(sentinel, key);
             EXPECT_EQ(sentinel, value);
             EXPECT_EQ(-7, done);
             EXPECT_EQ(4242, search.epoch) << "search record written";
             return code;
         }},
        {"putkeylist", [](Tcl_Interp *ip, Tcl_Obj *d, Tcl_Obj *k, Tcl_Obj *v) {
             Tcl_Obj *keys[] = {k, k};
             return T->tcl_DictObjPutKeyList(ip, d, 2, keys, v);
         }},
        {"removekeylist", [](Tcl_Interp *ip, Tcl_Obj *d, Tcl_Obj *k, Tcl_Obj *) {
             Tcl_Obj *keys[] = {k};
             return T->tcl_DictObjRemoveKeyList(ip, d, 1, keys);
         }},
    };
    struct Bad {
        const char *text;
        std::string message;
        bool leftAsList;  /* an odd list is left in the list form */
    };
    const Bad bads[] = {
        {"a b c", "missing value to go with key", true},
        {"x {a", ListParserMessage(interp, "x {a"), false},
        {"a \"b", ListParserMessage(interp, "a \"b"), false},
    };
    for (const Op &op : ops) {
        for (const Bad &bad : bads) {
            for (bool withInterp : {true, false}) {
                SCOPED_TRACE(std::string(op.name) + " on \"" + bad.text + "\"" +
                             (withInterp ? " with interp" : " without interp"));
                Ref d(bad.text), k("k"), v("v");
                MarkResult();
                EXPECT_EQ(TCL_ERROR,
                          op.call(withInterp ? interp : nullptr, d.get(), k.get(), v.get()));
                EXPECT_EQ(withInterp ? bad.message : std::string("untouched"), Result(interp));
                EXPECT_EQ(1, k->refCount);
                EXPECT_EQ(1, v->refCount);
                EXPECT_EQ(1, d->refCount);
                EXPECT_STREQ(bad.text, d->bytes) << "string form changed";
                EXPECT_EQ(bad.leftAsList ? ListType() : nullptr, d->typePtr);
            }
        }
    }
}

/*
 * Duplication is shallow: a record of its own, the same key and value
 * objects, each one reference more; epoch 0, chain NULL, the string form
 * copied.  Changes to either side stay on that side, and freeing gives
 * every reference back.
 */
TEST_F(OwnershipTest, DuplicateSharesKeysAndValues)
{
    Ref k1("one"), k2("two"), k3("three"), v1("1"), v2("2"), v3("3");
    Ref d(T->tcl_NewDictObj());
    ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(nullptr, d.get(), k1.get(), v1.get()));
    ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(nullptr, d.get(), k2.get(), v2.get()));
    ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(nullptr, d.get(), k3.get(), v3.get()));
    const Tcl_Obj *all[] = {k1.get(), k2.get(), k3.get(), v1.get(), v2.get(), v3.get()};
    for (const Tcl_Obj *o : all) {
        ASSERT_EQ(2, o->refCount);
    }
    const std::string stringForm = Tcl_GetString(d.get());
    ASSERT_NE(0, Rec(d.get())->epoch);

    {
        Ref copy(Tcl_DuplicateObj(d.get()));
        for (const Tcl_Obj *o : all) {
            EXPECT_EQ(3, o->refCount);
        }
        ASSERT_EQ(OurType(), copy->typePtr);
        EXPECT_NE(Rec(d.get()), Rec(copy.get())) << "two values never share a record";
        EXPECT_EQ(0, Rec(copy.get())->epoch);
        EXPECT_EQ(nullptr, Rec(copy.get())->chain);
        EXPECT_EQ(1, Rec(copy.get())->refCount);
        ASSERT_NE(nullptr, copy->bytes);
        EXPECT_EQ(stringForm, copy->bytes);
        EXPECT_EQ(v2.get(), Lookup(copy.get(), "two")) << "values are shared, not copied";

        ASSERT_EQ(TCL_OK,
                  T->tcl_DictObjPut(nullptr, copy.get(), Ref("four").get(), Ref("4").get()));
        ASSERT_EQ(TCL_OK, T->tcl_DictObjRemove(nullptr, d.get(), k1.get()));
        EXPECT_EQ((Pairs{{"two", "2"}, {"three", "3"}}), Contents(d.get()));
        EXPECT_EQ((Pairs{{"one", "1"}, {"two", "2"}, {"three", "3"}, {"four", "4"}}),
                  Contents(copy.get()));
    }
    EXPECT_EQ(1, k1->refCount);
    EXPECT_EQ(1, v1->refCount);
    for (const Tcl_Obj *o : {k2.get(), k3.get(), v2.get(), v3.get()}) {
        EXPECT_EQ(2, o->refCount) << "the freed copy gave its references back";
    }
}

/*
 * Freeing a dictionary frees nested dictionaries with it, which release
 * their own entries; the key-list operations take one reference to the
 * stored value and none on failure.
 */
TEST_F(OwnershipTest, NestedDictionariesAndKeyListsReleaseTheirValues)
{
    Ref deepKey("deep"), deepValue("bottom");
    {
        Ref root(T->tcl_NewDictObj());
        Tcl_Obj *path[] = {Str("a"), Str("b"), deepKey.get()};
        Ref pathA(path[0]), pathB(path[1]);
        ASSERT_EQ(TCL_OK, T->tcl_DictObjPutKeyList(interp, root.get(), 3, path, deepValue.get()));
        EXPECT_EQ(2, deepValue->refCount);
        EXPECT_EQ(2, deepKey->refCount);
        EXPECT_EQ(2, pathA->refCount) << "the root's table holds the first key";

        /* A path running into a non-dictionary value: nothing is taken. */
        ASSERT_EQ(TCL_OK,
                  T->tcl_DictObjPut(nullptr, root.get(), Ref("list").get(), Ref("p q r").get()));
        Ref v("v");
        Tcl_Obj *badPath[] = {Str("list"), Str("x")};
        Ref b0(badPath[0]), b1(badPath[1]);
        EXPECT_EQ(TCL_ERROR, T->tcl_DictObjPutKeyList(interp, root.get(), 2, badPath, v.get()));
        EXPECT_EQ(1, v->refCount);
        EXPECT_EQ(1, b1->refCount);

        /* Removing at the end of the path gives back the key and value. */
        Ref keep("keep");
        Tcl_Obj *keepPath[] = {pathA.get(), pathB.get(), keep.get()};
        ASSERT_EQ(TCL_OK, T->tcl_DictObjPutKeyList(interp, root.get(), 3, keepPath, keep.get()));
        Tcl_Obj *removePath[] = {pathA.get(), pathB.get(), Str("deep")};
        Ref r2(removePath[2]);
        ASSERT_EQ(TCL_OK, T->tcl_DictObjRemoveKeyList(interp, root.get(), 3, removePath));
        EXPECT_EQ(1, deepValue->refCount);
        EXPECT_EQ(1, deepKey->refCount);
        EXPECT_EQ(1, r2->refCount);
        EXPECT_EQ(3, keep->refCount) << "key and value of the remaining entry";

        ASSERT_EQ(TCL_OK, T->tcl_DictObjPutKeyList(interp, root.get(), 3, path, deepValue.get()));
        EXPECT_EQ(2, deepValue->refCount);
    }
    EXPECT_EQ(1, deepValue->refCount) << "freeing the root freed the nested records";
    EXPECT_EQ(1, deepKey->refCount);
}

}  // namespace
