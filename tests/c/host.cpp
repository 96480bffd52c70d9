/*
 * host.cpp --
 *
 *	The embedding host and the helpers shared by the C interface tests,
 *	and the program's main: it binds the host library to the program
 *	before anything else and remembers which type the host registered
 *	under the name "dict" before our package was loaded.
 */

#include "host.h"

#include <dlfcn.h>
#include <stdlib.h>

const DictStubs *T = nullptr;
const Tcl_ObjType *hostDictTypeAtStart = nullptr;

Tcl_Obj *Str(const std::string &s)
{
    return Tcl_NewStringObj(s.data(), static_cast<int>(s.size()));
}

/*
 * Our type, read from a value that slot 10 makes; the value is freed
 * again.  Requires T.
 */
const Tcl_ObjType *OurType()
{
    Tcl_Obj *objPtr = T->tcl_NewDictObj();
    const Tcl_ObjType *typePtr = objPtr->typePtr;
    Tcl_IncrRefCount(objPtr);
    Tcl_DecrRefCount(objPtr);
    return typePtr;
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
        EXPECT_EQ(TCL_OK, T->tcl_DictObjPut(nullptr, d, Str(kv.first), Str(kv.second)));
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
    EXPECT_EQ(TCL_OK, T->tcl_DictObjGet(nullptr, dictPtr, k, &valuePtr));
    return valuePtr;
}

std::vector<std::string> ListElements(const std::string &s)
{
    Ref copy(Str(s));
    int count;
    Tcl_Obj **elements;
    std::vector<std::string> out;
    if (Tcl_ListObjGetElements(nullptr, copy, &count, &elements) != TCL_OK) {
        ADD_FAILURE() << "not a list: " << s;
        return out;
    }
    for (int i = 0; i < count; i++) {
        int length;
        const char *bytes = Tcl_GetStringFromObj(elements[i], &length);
        out.emplace_back(bytes, static_cast<size_t>(length));
    }
    return out;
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
    Ref probe(text);
    int length;
    EXPECT_EQ(TCL_ERROR, Tcl_ListObjLength(interp, probe, &length));
    std::string message = Result(interp);
    Tcl_ResetResult(interp);
    return message;
}

std::string Result(Tcl_Interp *interp)
{
    return Tcl_GetStringResult(interp);
}

void *Sym(const char *name)
{
    const char *path = getenv("DICT_LIBRARY");
    if (path == nullptr) {
        ADD_FAILURE() << "DICT_LIBRARY is not set";
        return nullptr;
    }
    void *handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        ADD_FAILURE() << "library not loaded: " << path << ": " << dlerror();
        return nullptr;
    }
    void *address = dlsym(handle, name);
    dlclose(handle);  /* drops only the count RTLD_NOLOAD took */
    EXPECT_NE(nullptr, address) << name << " is not exported";
    return address;
}

void *HostSym(const char *name)
{
    Dl_info info;
    if (dladdr(reinterpret_cast<void *>(&Tcl_CreateInterp), &info) == 0) {
        ADD_FAILURE() << "cannot find the host's library";
        return nullptr;
    }
    void *handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        ADD_FAILURE() << "host library not loaded: " << info.dli_fname;
        return nullptr;
    }
    void *address = dlsym(handle, name);
    dlclose(handle);
    return address;
}

bool HostListQuotesLeadingHash()
{
    Tcl_Obj *elements[2] = {Str("#a"), Str("1")};
    Ref list(Tcl_NewListObj(2, elements));
    return Tcl_GetString(list)[0] != '#';
}

Tcl_Interp *NewHostInterp(bool loadDict, const DictStubs **tablePtr)
{
    Tcl_Interp *interp = Tcl_CreateInterp();
    EXPECT_EQ(TCL_OK, Tcl_Init(interp)) << Result(interp);
    if (loadDict) {
        void *clientData = nullptr;
        const char *version = Tcl_PkgRequireEx(interp, "dict", "8.5", 0, &clientData);
        EXPECT_STREQ("8.5.3", version) << Result(interp);
        if (tablePtr != nullptr) {
            *tablePtr = static_cast<const DictStubs *>(clientData);
        }
    }
    return interp;
}

void DictTest::SetUp()
{
    const DictStubs *table = nullptr;
    interp = NewHostInterp(true, &table);
    ASSERT_NE(nullptr, table);
    ASSERT_EQ(static_cast<int>(TCL_STUB_MAGIC), table->magic);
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
