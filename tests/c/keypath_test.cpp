/*
 * keypath_test.cpp --
 *
 *	Key paths: levels made by Tcl_DictObjPutKeyList, the not-found
 *	message, existence tests that leave the result alone, paths that run
 *	into values that are no dictionaries, and the state left along a path
 *	(string forms dropped, chain links cleared).  TclTraceDictPath has no
 *	slot in the table and is reached by its exported name.
 */

#include "host.h"

namespace {

class KeyPathTest : public DictTest {
protected:
    void SetUp() override
    {
        DictTest::SetUp();
        trace = reinterpret_cast<TraceFn *>(Sym("TclTraceDictPath"));
        ASSERT_NE(nullptr, trace);
    }

    TraceFn *trace = nullptr;
};

/* A path of keys held for the length of a test. */
class Path {
public:
    Path(const std::vector<const char *> &keys)
    {
        for (const char *k : keys) {
            objs_.push_back(Str(k));
            Tcl_IncrRefCount(objs_.back());
        }
    }
    Path(const Path &) = delete;
    Path &operator=(const Path &) = delete;
    ~Path()
    {
        for (Tcl_Obj *o : objs_) {
            Tcl_DecrRefCount(o);
        }
    }
    int size() const { return static_cast<int>(objs_.size()); }
    Tcl_Obj *const *keys() const { return objs_.data(); }

private:
    std::vector<Tcl_Obj *> objs_;
};

/*
 * Storing at a, b, c in an empty dictionary makes the two missing levels;
 * a second store below b reuses them in place.  Every level on the path
 * has its string form dropped, its epoch advanced once per store, and its
 * chain link NULL afterwards.
 */
TEST_F(KeyPathTest, PutKeyListMakesMissingLevels)
{
    Ref root(T->tcl_NewDictObj());
    (void) Tcl_GetString(root.get());
    Ref v("v");
    Path abc({"a", "b", "c"});
    ASSERT_EQ(TCL_OK,
              T->tcl_DictObjPutKeyList(interp, root.get(), abc.size(), abc.keys(), v.get()));
    EXPECT_EQ(2, v->refCount);

    Tcl_Obj *a = Lookup(root.get(), "a");
    ASSERT_NE(nullptr, a);
    Tcl_Obj *b = Lookup(a, "b");
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(v.get(), Lookup(b, "c"));
    Tcl_Obj *const levels[] = {root.get(), a, b};
    for (int round = 1; round <= 2; round++) {
        for (Tcl_Obj *level : levels) {
            SCOPED_TRACE("round " + std::to_string(round) + ", level " +
                         std::string(level == root.get() ? "root" : level == a ? "a" : "b"));
            EXPECT_EQ(nullptr, level->bytes);
            EXPECT_EQ(round, Rec(level)->epoch);
            EXPECT_EQ(nullptr, Rec(level)->chain);
            EXPECT_EQ(1, level->refCount);
        }
        if (round == 1) {
            (void) Tcl_GetString(root.get());
            Path abd({"a", "b", "d"});
            ASSERT_EQ(TCL_OK, T->tcl_DictObjPutKeyList(interp, root.get(), abd.size(), abd.keys(),
                                                       Ref("w").get()));
            EXPECT_EQ(a, Lookup(root.get(), "a"));
            EXPECT_EQ(b, Lookup(a, "b"));
        }
    }
    EXPECT_EQ((Pairs{{"c", "v"}, {"d", "w"}}), Contents(b));
    const Pairs top = PairsOf(ListElements(Tcl_GetString(root.get())));
    ASSERT_EQ(1u, top.size());
    const Pairs mid = PairsOf(ListElements(top.at("a")));
    ASSERT_EQ(1u, mid.size());
    EXPECT_EQ((Pairs{{"c", "v"}, {"d", "w"}}), PairsOf(ListElements(mid.at("b"))));
}

/*
 * A missing key under read or update tracing: the key stands in the
 * message exactly as its string reads, at any depth; without an
 * interpreter there is no message.  A failed path drops no string form.
 */
TEST_F(KeyPathTest, MissingKeyMessage)
{
    const char *const keys[] = {"x y", "a\"b", "{", "$x [y]", "", "\\"};
    for (const char *key : keys) {
        for (int depth : {0, 1}) {
            SCOPED_TRACE(std::string("key <") + key + "> at depth " + std::to_string(depth));
            Ref root = MakeDict({{"a", "k v"}});
            (void) Tcl_GetString(root.get());
            const std::string expected = std::string("key \"") + key + "\" not known in dictionary";
            Path path(depth == 0 ? std::vector<const char *>{key, "z"}
                                 : std::vector<const char *>{"a", key, "z"});

            MarkResult();
            EXPECT_EQ(TCL_ERROR,
                      T->tcl_DictObjRemoveKeyList(interp, root.get(), path.size(), path.keys()));
            EXPECT_EQ(expected, Result(interp));
            EXPECT_NE(nullptr, root->bytes);

            MarkResult();
            EXPECT_EQ(nullptr,
                      trace(interp, root.get(), path.size() - 1, path.keys(), DICT_PATH_READ));
            EXPECT_EQ(expected, Result(interp));

            MarkResult();
            EXPECT_EQ(nullptr,
                      trace(nullptr, root.get(), path.size() - 1, path.keys(), DICT_PATH_READ));
            EXPECT_EQ(TCL_ERROR,
                      T->tcl_DictObjRemoveKeyList(nullptr, root.get(), path.size(), path.keys()));
            EXPECT_EQ("untouched", Result(interp));
            EXPECT_EQ((Pairs{{"a", "k v"}}), Contents(root.get()));
        }
    }
}

/*
 * Under DICT_PATH_EXISTS a missing key at any depth yields the marker and
 * leaves the result as it was; a value on the path that is no dictionary
 * still fails with the conversion message; a present path yields the
 * dictionary reached.
 */
TEST_F(KeyPathTest, ExistsModeLeavesTheResultAlone)
{
    Ref root("a {b {c 1}} l {p q r}");
    Tcl_Obj *const missing = DICT_PATH_NON_EXISTENT;
    struct Case {
        std::vector<const char *> path;
        bool found;            /* reaches a dictionary */
        const char *message;   /* conversion failure, or NULL */
    };
    const Case cases[] = {
        {{"q"}, false, nullptr},
        {{"a", "q"}, false, nullptr},
        {{"a", "b", "q"}, false, nullptr},
        {{"a", "b"}, true, nullptr},
        {{}, true, nullptr},
        {{"l"}, false, "missing value to go with key"},
        {{"a", "b", "c"}, false, "missing value to go with key"},
    };
    for (int flags : {DICT_PATH_EXISTS, DICT_PATH_EXISTS | DICT_PATH_UPDATE}) {
        for (const Case &c : cases) {
            SCOPED_TRACE("flags " + std::to_string(flags) + ", path of " +
                         std::to_string(c.path.size()));
            Path path(c.path);
            MarkResult();
            Tcl_Obj *got = trace(interp, root.get(), path.size(), path.keys(), flags);
            if (c.message != nullptr) {
                EXPECT_EQ(nullptr, got);
                EXPECT_EQ(c.message, Result(interp));
                continue;
            }
            EXPECT_EQ("untouched", Result(interp));
            if (!c.found) {
                EXPECT_EQ(missing, got);
                continue;
            }
            ASSERT_NE(nullptr, got);
            ASSERT_NE(missing, got);
            Tcl_Obj *expected = root.get();
            for (int i = 0; i < path.size(); i++) {
                expected = Lookup(expected, Tcl_GetString(path.keys()[i]));
            }
            EXPECT_EQ(expected, got);
            EXPECT_EQ(OurType(), got->typePtr);
        }
    }
}

/*
 * A store whose path runs into a list of three words fails with the
 * conversion message and changes nothing: no entry made, no string form
 * dropped, no reference taken to the value.
 */
TEST_F(KeyPathTest, PathThroughNonDictionaryCreatesNothing)
{
    Ref root("a {p q r} b 2");
    Tcl_Obj *list = Lookup(root.get(), "a");
    ASSERT_NE(nullptr, root->bytes);
    const int epoch = Rec(root.get())->epoch;
    Ref v("v");
    Path path({"a", "x", "y"});
    EXPECT_EQ(TCL_ERROR,
              T->tcl_DictObjPutKeyList(interp, root.get(), path.size(), path.keys(), v.get()));
    EXPECT_EQ("missing value to go with key", Result(interp));
    EXPECT_EQ(1, v->refCount);
    EXPECT_EQ(list, Lookup(root.get(), "a"));
    EXPECT_STREQ("p q r", Tcl_GetString(list));
    EXPECT_STREQ("a {p q r} b 2", root->bytes);
    EXPECT_EQ(epoch, Rec(root.get())->epoch);
    EXPECT_EQ((Pairs{{"a", "p q r"}, {"b", "2"}}), Contents(root.get()));
}

/* With no keys the trace yields the root itself, converted. */
TEST_F(KeyPathTest, EmptyPathYieldsTheRoot)
{
    for (int flags : {DICT_PATH_READ, DICT_PATH_UPDATE, DICT_PATH_EXISTS, DICT_PATH_CREATE}) {
        SCOPED_TRACE("flags " + std::to_string(flags));
        Ref root("k v");
        EXPECT_EQ(root.get(), trace(interp, root.get(), 0, nullptr, flags));
        EXPECT_EQ(OurType(), root->typePtr);
        EXPECT_EQ(nullptr, Rec(root.get())->chain);
        EXPECT_STREQ("k v", root->bytes);
    }
}

}  // namespace
