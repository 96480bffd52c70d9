/*
 * host.cpp --
 *
 *	The helpers of the C interface tests, built on the shared embedding
 *	host, and the program's main: it binds the host library to the
 *	program before anything else and remembers which type the host
 *	registered under the name "dict" before our package was loaded.
 */

#include "host.h"

const DictStubs *T = nullptr;
const Tcl_ObjType *hostDictTypeAtStart = nullptr;

/*
 * Our type, read from a value that slot 10 makes; the value is freed
 * again.  Requires T.
 */
const Tcl_ObjType *OurType()
{
    Ref value(T->tcl_NewDictObj());
    return value->typePtr;
}

const Tcl_ObjType *ListType()
{
    return Tcl_GetObjType("list");
}

Dict *Rec(Tcl_Obj *objPtr)
{
    EXPECT_EQ(OurType(), objPtr->typePtr) << "value is not our dictionary";
    return static_cast<Dict *>(objPtr->internalRep.otherValuePtr);
}

/* Builds through slot 10 and slot 1; the caller holds the one reference. */
Ref MakeDict(const Pairs &pairs)
{
    Ref d(T->tcl_NewDictObj());
    for (const auto &kv : pairs) {
        EXPECT_EQ(TCL_OK, T->tcl_DictObjPut(nullptr, d.get(), Str(kv.first), Str(kv.second)));
    }
    return d;
}

/* Walks with slots 5 and 6; keys are unique, so a map loses nothing. */
Pairs Contents(Tcl_Obj *dictPtr)
{
    Pairs pairs;
    DictSearch search;
    Tcl_Obj *keyPtr, *valuePtr;
    int done = 0;
    if (T->tcl_DictObjFirst(nullptr, dictPtr, &search, &keyPtr, &valuePtr, &done) != TCL_OK) {
        ADD_FAILURE() << "not a dictionary: " << Tcl_GetString(dictPtr);
        return pairs;
    }
    for (; !done; T->tcl_DictObjNext(&search, &keyPtr, &valuePtr, &done)) {
        EXPECT_TRUE(pairs.emplace(Tcl_GetString(keyPtr), Tcl_GetString(valuePtr)).second)
            << "key yielded twice: " << Tcl_GetString(keyPtr);
    }
    return pairs;
}

Tcl_Obj *Lookup(Tcl_Obj *dictPtr, const char *key)
{
    Tcl_Obj *valuePtr = nullptr;
    Ref k(key);
    EXPECT_EQ(TCL_OK, T->tcl_DictObjGet(nullptr, dictPtr, k.get(), &valuePtr));
    return valuePtr;
}

std::vector<std::string> ListElements(const std::string &s)
{
    std::vector<std::string> elements;
    if (!embed::SplitList(nullptr, s, &elements)) {
        ADD_FAILURE() << "not a list: " << s;
    }
    return elements;
}

Pairs PairsOf(const std::vector<std::string> &elements)
{
    Pairs pairs;
    EXPECT_EQ(0u, elements.size() % 2) << "odd number of elements";
    for (size_t i = 0; i + 1 < elements.size(); i += 2) {
        EXPECT_TRUE(pairs.emplace(elements[i], elements[i + 1]).second)
            << "key listed twice: " << elements[i];
    }
    return pairs;
}

std::string ListParserMessage(Tcl_Interp *interp, const char *text)
{
    std::string message;
    EXPECT_FALSE(embed::SplitList(interp, text, nullptr, &message)) << "a list: " << text;
    return message;
}

std::string Result(Tcl_Interp *interp)
{
    return Tcl_GetStringResult(interp);
}

void *Sym(const char *name)
{
    std::string error;
    void *address = embed::Sym(name, &error);
    if (address == nullptr) {
        ADD_FAILURE() << error;
    }
    return address;
}

void *HostSym(const char *name)
{
    std::string host = embed::ObjectFileOf(reinterpret_cast<const void *>(&Tcl_CreateInterp));
    if (host.empty()) {
        ADD_FAILURE() << "cannot find the host's library";
        return nullptr;
    }
    std::string error;
    void *address = embed::SymIn(host.c_str(), name, &error);
    if (!error.empty()) {
        ADD_FAILURE() << "host library " << error;
    }
    return address;
}

bool HostListQuotesLeadingHash()
{
    Tcl_Obj *elements[2] = {Str("#a"), Str("1")};
    Ref list(Tcl_NewListObj(2, elements));
    return Tcl_GetString(list.get())[0] != '#';
}

/* Found through TCLLIBPATH and the package index, as a script finds it. */
void DictTest::SetUp()
{
    const DictStubs *table = nullptr;
    std::string error;
    interp = embed::NewDictInterp(&table, &error, true);
    ASSERT_NE(nullptr, interp) << error;
    ASSERT_STREQ(DICT_PACKAGE_VERSION, Tcl_PkgPresent(interp, "dict", nullptr, 0));
    T = table;
}

void DictTest::TearDown()
{
    if (interp != nullptr) {
        Tcl_DeleteInterp(interp);
        interp = nullptr;
    }
}

int main(int argc, char **argv)
{
    Tcl_FindExecutable(argv[0]);
    hostDictTypeAtStart = Tcl_GetObjType("dict");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
