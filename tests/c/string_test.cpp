/*
 * string_test.cpp --
 *
 *	The canonical string form: an empty dictionary, single entries whose
 *	elements need quoting, the leading "#" rule, sizes on both sides of
 *	the local flag array, nested dictionaries, and the round trip through
 *	the host's list parser.
 */

#include "host.h"

#include <string.h>

namespace {

class StringFormTest : public DictTest {};

/* Checks bytes and length agree and returns the string form. */
std::string Render(Tcl_Obj *objPtr)
{
    int length = -1;
    const char *bytes = Tcl_GetStringFromObj(objPtr, &length);
    EXPECT_EQ(strlen(bytes), static_cast<size_t>(length));
    return std::string(bytes, static_cast<size_t>(length));
}

TEST_F(StringFormTest, EmptyDictionaryIsTheEmptyString)
{
    Ref d(T->tcl_NewDictObj());
    EXPECT_EQ(nullptr, d->bytes);
    EXPECT_EQ("", Render(d.get()));

    /* Emptied by a removal: the form is generated anew, still empty. */
    Ref e("k v");
    ASSERT_EQ(TCL_OK, T->tcl_DictObjRemove(interp, e.get(), Ref("k").get()));
    EXPECT_EQ(nullptr, e->bytes);
    EXPECT_EQ("", Render(e.get()));
}

/*
 * One entry: the form is the key and the value as two list elements.
 * Where quoting leaves no choice the exact text is known.
 */
TEST_F(StringFormTest, SingleEntriesAreTwoListElements)
{
    struct Case {
        const char *key, *value, *exact;
    };
    const Case cases[] = {
        {"a", "1", "a 1"},
        {"", "", "{} {}"},
        {"a b", "c", nullptr},
        {"{", "}", nullptr},
        {"x\\", "$y [z]", nullptr},
        {"q\"uote", "tab\there", nullptr},
        {"#a", "1", nullptr},
        {"a", "#b", "a #b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("key ") + c.key + " value " + c.value);
        Ref d = MakeDict({{c.key, c.value}});
        const std::string s = Render(d.get());
        if (c.exact != nullptr) {
            EXPECT_EQ(c.exact, s);
        }
        /* The first element is quoted as the host quotes a list's first
         * element: 8.4's quoting leaves a leading "#" bare. */
        if (HostListQuotesLeadingHash()) {
            EXPECT_NE('#', s[0]);
        } else {
            EXPECT_EQ(c.key[0] == '#', s[0] == '#');
        }
        EXPECT_EQ((std::vector<std::string>{c.key, c.value}), ListElements(s));
    }
}

/*
 * Only the first element of the form is protected against a leading "#";
 * every later key and value starting with "#" is written as it is.
 */
TEST_F(StringFormTest, LeadingHashIsQuotedOnlyForTheFirstElement)
{
    const Pairs pairs = {{"#a", "#1"}, {"#b", "#2"}, {"#c", "#3"}};
    Ref d = MakeDict(pairs);
    const std::string s = Render(d.get());
    /* The first element as the host quotes a list's first element. */
    EXPECT_EQ(HostListQuotesLeadingHash(), s[0] != '#') << s;
    size_t bare = 0;
    for (size_t at = s.find(" #"); at != std::string::npos; at = s.find(" #", at + 1)) {
        bare++;
    }
    EXPECT_EQ(5u, bare) << s;
    EXPECT_EQ(pairs, PairsOf(ListElements(s)));
}

/*
 * Dictionaries of up to 10 entries and beyond render every entry, with
 * elements that need each kind of quoting, and read back the same.
 */
TEST_F(StringFormTest, AllSizesRoundTripThroughTheListParser)
{
    const char *const values[] = {"", "{", "a\\b", "#x", "q\"uote", "}", "plain", "two words"};
    for (int n : {1, 9, 10, 11, 12, 40}) {
        SCOPED_TRACE("entries: " + std::to_string(n));
        Pairs pairs;
        for (int i = 0; i < n; i++) {
            pairs.emplace("k " + std::to_string(i), values[i % 8]);
        }
        Ref d = MakeDict(pairs);
        const std::string s = Render(d.get());
        const std::vector<std::string> elements = ListElements(s);
        EXPECT_EQ(static_cast<size_t>(2 * n), elements.size());
        EXPECT_EQ(pairs, PairsOf(elements));

        Ref back(Str(s));
        EXPECT_EQ(pairs, Contents(back.get()));
        int size = -1;
        ASSERT_EQ(TCL_OK, T->tcl_DictObjSize(interp, back.get(), &size));
        EXPECT_EQ(n, size);
    }
}

/*
 * A dictionary stored as a value renders as one element: its own string
 * form, generated on the way if it had none.
 */
TEST_F(StringFormTest, NestedDictionaryIsOneElement)
{
    const Pairs innerPairs = {{"x", "1"}, {"y", "2 3"}, {"#z", ""}};
    Ref inner = MakeDict(innerPairs);
    ASSERT_EQ(nullptr, inner->bytes);
    Ref outer = MakeDict({{"b", "plain"}});
    ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(interp, outer.get(), Ref("a").get(), inner.get()));

    const Pairs outerPairs = PairsOf(ListElements(Render(outer.get())));
    ASSERT_EQ(2u, outerPairs.size());
    EXPECT_EQ("plain", outerPairs.at("b"));
    const std::string element = outerPairs.at("a");
    EXPECT_EQ(innerPairs, PairsOf(ListElements(element)));
    ASSERT_NE(nullptr, inner->bytes) << "the nested form was generated";
    EXPECT_EQ(element, inner->bytes);
}

}  // namespace
