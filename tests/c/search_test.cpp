/*
 * search_test.cpp --
 *
 *	The search lifecycle: empty and one-entry dictionaries, ending early,
 *	the value freed while a search runs (the record and its entries live
 *	until the search ends), changes to a copy or removals of absent keys
 *	that must not disturb a search, and NULL key and value pointers.
 *	Changes that must stop a search are in panic_test.cpp.
 */

#include "host.h"

#include <set>

namespace {

class SearchTest : public DictTest {};

Tcl_Obj *const kUnwritten = reinterpret_cast<Tcl_Obj *>(0x5a5a);

TEST_F(SearchTest, EmptyDictionaryIsDoneAtOnce)
{
    Ref d(T->tcl_NewDictObj());
    DictSearch search;
    Tcl_Obj *key = kUnwritten, *value = kUnwritten;
    int done = 0;
    ASSERT_EQ(TCL_OK, T->tcl_DictObjFirst(interp, d.get(), &search, &key, &value, &done));
    EXPECT_EQ(1, done);
    EXPECT_EQ(kUnwritten, key);
    EXPECT_EQ(kUnwritten, value);
    EXPECT_EQ(1, Rec(d.get())->refCount) << "an empty search holds nothing";
    done = 0;
    T->tcl_DictObjNext(&search, &key, &value, &done);
    EXPECT_EQ(1, done);
    T->tcl_DictObjDone(&search);
    EXPECT_EQ(1, Rec(d.get())->refCount);
    EXPECT_EQ(kUnwritten, key);
}

/*
 * One entry: the first step yields it and holds the record; the next
 * reports done and lets go, exactly once however often it is repeated.
 */
TEST_F(SearchTest, OneEntryReleasesItsCountOnce)
{
    Ref d = MakeDict({{"a", "1"}});
    DictSearch search;
    Tcl_Obj *key = kUnwritten, *value = kUnwritten;
    int done = 1;
    ASSERT_EQ(TCL_OK, T->tcl_DictObjFirst(interp, d.get(), &search, &key, &value, &done));
    ASSERT_EQ(0, done);
    EXPECT_STREQ("a", Tcl_GetString(key));
    EXPECT_STREQ("1", Tcl_GetString(value));
    EXPECT_EQ(2, Rec(d.get())->refCount);

    key = value = kUnwritten;
    T->tcl_DictObjNext(&search, &key, &value, &done);
    EXPECT_EQ(1, done);
    EXPECT_EQ(kUnwritten, key) << "nothing written at the end";
    EXPECT_EQ(kUnwritten, value);
    EXPECT_EQ(1, Rec(d.get())->refCount);
    done = 0;
    T->tcl_DictObjNext(&search, &key, &value, &done);
    EXPECT_EQ(1, done);
    T->tcl_DictObjDone(&search);
    EXPECT_EQ(1, Rec(d.get())->refCount);
}

/* Done in the middle gives back the count; later steps report done. */
TEST_F(SearchTest, DoneMidwayEndsTheSearch)
{
    Ref d = MakeDict({{"a", "1"}, {"b", "2"}, {"c", "3"}});
    DictSearch search;
    Tcl_Obj *key, *value;
    int done = 1;
    ASSERT_EQ(TCL_OK, T->tcl_DictObjFirst(interp, d.get(), &search, &key, &value, &done));
    T->tcl_DictObjNext(&search, &key, &value, &done);
    ASSERT_EQ(0, done);
    EXPECT_EQ(2, Rec(d.get())->refCount);
    T->tcl_DictObjDone(&search);
    EXPECT_EQ(1, Rec(d.get())->refCount);
    key = value = kUnwritten;
    T->tcl_DictObjNext(&search, &key, &value, &done);
    EXPECT_EQ(1, done);
    EXPECT_EQ(kUnwritten, key);
    T->tcl_DictObjDone(&search);
    EXPECT_EQ(1, Rec(d.get())->refCount);
}

/*
 * The dictionary value is freed after the first step.  The remaining
 * steps still yield every entry, alive and intact; the end of the search
 * (by running out or by Done) gives back the keys and values.
 */
TEST_F(SearchTest, FreedValueKeepsEntriesAliveUntilTheSearchEnds)
{
    for (bool endByDone : {false, true}) {
        SCOPED_TRACE(endByDone ? "ended by Done" : "run to the end");
        std::vector<Ref> keys, values;
        keys.reserve(5);
        values.reserve(5);
        Tcl_Obj *d = T->tcl_NewDictObj();
        Tcl_IncrRefCount(d);
        for (int i = 0; i < 5; i++) {
            keys.emplace_back(Str("key" + std::to_string(i)));
            values.emplace_back(Str("value" + std::to_string(i)));
            ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(interp, d, keys.back().get(), values.back().get()));
        }
        DictSearch search;
        Tcl_Obj *key, *value;
        int done = 1;
        ASSERT_EQ(TCL_OK, T->tcl_DictObjFirst(interp, d, &search, &key, &value, &done));
        ASSERT_EQ(0, done);
        std::set<std::string> seen{std::string(Tcl_GetString(key)) + "=" + Tcl_GetString(value)};

        Tcl_DecrRefCount(d);  /* the value is gone; the record must not be */
        for (size_t i = 0; i < keys.size(); i++) {
            EXPECT_EQ(2, keys[i]->refCount);
            EXPECT_EQ(2, values[i]->refCount);
        }
        if (endByDone) {
            T->tcl_DictObjNext(&search, &key, &value, &done);
            ASSERT_EQ(0, done);
            EXPECT_EQ(2, value->refCount);
            T->tcl_DictObjDone(&search);
        } else {
            for (T->tcl_DictObjNext(&search, &key, &value, &done); !done;
                 T->tcl_DictObjNext(&search, &key, &value, &done)) {
                EXPECT_EQ(2, key->refCount);
                EXPECT_EQ(2, value->refCount);
                seen.insert(std::string(Tcl_GetString(key)) + "=" + Tcl_GetString(value));
            }
            EXPECT_EQ(5u, seen.size());
            for (int i = 0; i < 5; i++) {
                EXPECT_EQ(1u, seen.count("key" + std::to_string(i) + "=value" + std::to_string(i)));
            }
        }
        for (size_t i = 0; i < keys.size(); i++) {
            EXPECT_EQ(1, keys[i]->refCount) << "released with the record";
            EXPECT_EQ(1, values[i]->refCount);
        }
    }
}

/*
 * Changing a copy of the dictionary, reading it, and removing a key it
 * lacks do not disturb a search: it runs to the end over the original
 * entries.
 */
TEST_F(SearchTest, UnrelatedChangesDoNotDisturbTheSearch)
{
    const Pairs pairs = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}};
    Ref d = MakeDict(pairs);
    DictSearch search;
    Tcl_Obj *key, *value;
    int done = 1;
    ASSERT_EQ(TCL_OK, T->tcl_DictObjFirst(interp, d.get(), &search, &key, &value, &done));
    Pairs seen{{Tcl_GetString(key), Tcl_GetString(value)}};

    Ref copy(Tcl_DuplicateObj(d.get()));
    ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(interp, copy.get(), Ref("e").get(), Ref("5").get()));
    ASSERT_EQ(TCL_OK, T->tcl_DictObjRemove(interp, copy.get(), Ref("a").get()));
    ASSERT_EQ(TCL_OK, T->tcl_DictObjRemove(interp, d.get(), Ref("absent").get()));
    int size = 0;
    ASSERT_EQ(TCL_OK, T->tcl_DictObjSize(interp, d.get(), &size));
    (void) Tcl_GetString(d.get());

    for (T->tcl_DictObjNext(&search, &key, &value, &done); !done;
         T->tcl_DictObjNext(&search, &key, &value, &done)) {
        seen.emplace(Tcl_GetString(key), Tcl_GetString(value));
    }
    EXPECT_EQ(pairs, seen);
    EXPECT_EQ(1, Rec(d.get())->refCount);
}

/*
 * With NULL key and value pointers a search only counts; with one of them
 * NULL the other is written at every step.
 */
TEST_F(SearchTest, NullPointersCountOrWriteTheOtherOne)
{
    const Pairs pairs = {{"a", "1"}, {"b", "2"}, {"c", "3"}};
    Ref d = MakeDict(pairs);
    for (bool wantKey : {false, true}) {
        for (bool wantValue : {false, true}) {
            SCOPED_TRACE(std::string("key ") + (wantKey ? "wanted" : "NULL") + ", value " +
                         (wantValue ? "wanted" : "NULL"));
            DictSearch search;
            Tcl_Obj *key = nullptr, *value = nullptr;
            Tcl_Obj **keyPtr = wantKey ? &key : nullptr;
            Tcl_Obj **valuePtr = wantValue ? &value : nullptr;
            std::set<std::string> keys, values;
            int steps = 0, done = 1;
            ASSERT_EQ(TCL_OK,
                      T->tcl_DictObjFirst(interp, d.get(), &search, keyPtr, valuePtr, &done));
            for (; !done; T->tcl_DictObjNext(&search, keyPtr, valuePtr, &done)) {
                steps++;
                if (wantKey) {
                    keys.insert(Tcl_GetString(key));
                }
                if (wantValue) {
                    values.insert(Tcl_GetString(value));
                }
            }
            EXPECT_EQ(3, steps);
            EXPECT_EQ(wantKey ? (std::set<std::string>{"a", "b", "c"}) : std::set<std::string>{},
                      keys);
            EXPECT_EQ(wantValue ? (std::set<std::string>{"1", "2", "3"}) : std::set<std::string>{},
                      values);
            EXPECT_EQ(1, Rec(d.get())->refCount);
        }
    }
}

/* Searches and the string form list the entries in the same order. */
TEST_F(SearchTest, OrderIsTheStringFormsOrder)
{
    Pairs pairs;
    for (int i = 0; i < 25; i++) {
        pairs.emplace("k" + std::to_string(i * 7), std::to_string(i));
    }
    Ref d = MakeDict(pairs);
    std::vector<std::string> walked;
    DictSearch search;
    Tcl_Obj *key, *value;
    int done = 1;
    ASSERT_EQ(TCL_OK, T->tcl_DictObjFirst(interp, d.get(), &search, &key, &value, &done));
    for (; !done; T->tcl_DictObjNext(&search, &key, &value, &done)) {
        walked.push_back(Tcl_GetString(key));
        walked.push_back(Tcl_GetString(value));
    }
    EXPECT_EQ(walked, ListElements(Tcl_GetString(d.get())));
}

}  // namespace
