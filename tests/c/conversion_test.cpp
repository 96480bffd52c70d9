/*
 * conversion_test.cpp --
 *
 *	Conversion of other values to dictionaries: what converts to what,
 *	the rule for keys that occur more than once (first key object, last
 *	value), and the string form of a shared list, which must survive the
 *	loss of its list form.  Failure messages and states are covered with
 *	every entry point in ownership_test.cpp.
 */

#include "host.h"

#include <functional>

namespace {

class ConversionTest : public DictTest {};

/*
 * Values of several kinds, converted once by an entry point (slot 4) and
 * once by the interpreter through the type's own conversion procedure.
 */
TEST_F(ConversionTest, ValuesConvertThroughTheirListForm)
{
    struct Case {
        const char *name;
        std::function<Tcl_Obj *()> make;
        Pairs expected;
        const char *message;  /* NULL when the conversion succeeds */
    };
    const Case cases[] = {
        {"empty string", [] { return Str(""); }, {}, nullptr},
        {"extra white space", [] { return Str("  a \t 1 \n b  2 "); }, {{"a", "1"}, {"b", "2"}},
         nullptr},
        {"braced and empty elements", [] { return Str("{a b} {c d} e {}"); },
         {{"a b", "c d"}, {"e", ""}}, nullptr},
        {"duplicate key", [] { return Str("a 1 a 2"); }, {{"a", "2"}}, nullptr},
        {"list value", [] {
             Tcl_Obj *elems[] = {Str("x"), Str("y z")};
             return Tcl_NewListObj(2, elems);
         }, {{"x", "y z"}}, nullptr},
        {"integer", [] { return Tcl_NewIntObj(5); }, {}, "missing value to go with key"},
        {"one word", [] { return Str("lonely"); }, {}, "missing value to go with key"},
    };
    for (const Case &c : cases) {
        for (bool byType : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byType ? " via Tcl_ConvertToType" : " via size"));
            Ref value(c.make());
            const std::string before = Tcl_GetString(value.get());
            int size = -1;
            int code = byType ? Tcl_ConvertToType(interp, value.get(),
                                                  const_cast<Tcl_ObjType *>(OurType()))
                              : T->tcl_DictObjSize(interp, value.get(), &size);
            if (c.message != nullptr) {
                EXPECT_EQ(TCL_ERROR, code);
                EXPECT_EQ(c.message, Result(interp));
                EXPECT_EQ(ListType(), value->typePtr) << "left in the list form";
                continue;
            }
            ASSERT_EQ(TCL_OK, code) << Result(interp);
            EXPECT_EQ(OurType(), value->typePtr);
            if (!byType) {
                EXPECT_EQ(static_cast<int>(c.expected.size()), size);
            }
            EXPECT_EQ(c.expected, Contents(value.get()));
            EXPECT_EQ(before, value->bytes) << "a string form is kept as it was";
        }
    }
}

/*
 * An unshared pure list of A B C D where A and C read alike converts to
 * one entry with key object A and value D; the list's references to B and
 * C go with the list form, and the string form is built from the entry.
 */
TEST_F(ConversionTest, DuplicateKeyKeepsFirstKeyObjectAndLastValue)
{
    Ref a("k"), b("1"), c("k"), d("2");
    Tcl_Obj *elems[] = {a.get(), b.get(), c.get(), d.get()};
    Ref list(Tcl_NewListObj(4, elems));
    ASSERT_EQ(nullptr, list->bytes);
    int size = -1;
    ASSERT_EQ(TCL_OK, T->tcl_DictObjSize(interp, list.get(), &size));
    EXPECT_EQ(1, size);
    EXPECT_EQ(OurType(), list->typePtr);
    EXPECT_EQ(nullptr, list->bytes) << "an unshared value gets no string form";
    EXPECT_EQ(2, a->refCount) << "first key object held by the table";
    EXPECT_EQ(1, b->refCount) << "earlier value not kept";
    EXPECT_EQ(1, c->refCount) << "later key object not retained";
    EXPECT_EQ(2, d->refCount) << "last value held by the record";

    DictSearch search;
    Tcl_Obj *keyPtr = nullptr, *valuePtr = nullptr;
    int done = 1;
    ASSERT_EQ(TCL_OK, T->tcl_DictObjFirst(interp, list.get(), &search, &keyPtr, &valuePtr, &done));
    ASSERT_EQ(0, done);
    EXPECT_EQ(a.get(), keyPtr);
    EXPECT_EQ(d.get(), valuePtr);
    T->tcl_DictObjDone(&search);
    EXPECT_EQ((std::vector<std::string>{"k", "2"}), ListElements(Tcl_GetString(list.get())));
}

/*
 * The same list held twice: its string form is generated from the list
 * (all four elements) before the list form goes, and stays.
 */
TEST_F(ConversionTest, SharedListKeepsTheListsStringForm)
{
    Ref a("k"), b("1"), c("k"), d("2");
    Tcl_Obj *elems[] = {a.get(), b.get(), c.get(), d.get()};
    Ref list(Tcl_NewListObj(4, elems));
    Ref other(list.get());
    ASSERT_EQ(nullptr, list->bytes);
    int size = -1;
    ASSERT_EQ(TCL_OK, T->tcl_DictObjSize(interp, list.get(), &size));
    EXPECT_EQ(1, size);
    EXPECT_EQ(OurType(), list->typePtr);
    ASSERT_NE(nullptr, list->bytes);
    EXPECT_STREQ("k 1 k 2", list->bytes);
    EXPECT_EQ(1, b->refCount);
    EXPECT_EQ(2, d->refCount);
}

/*
 * A string with a repeated key keeps its spelling until the dictionary
 * changes; the regenerated form lists the key once.
 */
TEST_F(ConversionTest, RepeatedKeyStringIsRegeneratedAfterAChange)
{
    Ref value("a 1 a 2");
    EXPECT_STREQ("2", Tcl_GetString(Lookup(value.get(), "a")));
    EXPECT_STREQ("a 1 a 2", Tcl_GetString(value.get()));
    ASSERT_EQ(TCL_OK, T->tcl_DictObjPut(interp, value.get(), Ref("b").get(), Ref("3").get()));
    EXPECT_EQ((Pairs{{"a", "2"}, {"b", "3"}}), PairsOf(ListElements(Tcl_GetString(value.get()))));
}

}  // namespace
