/*
 * roundtrip.cpp --
 *
 *	Fuzz target: arbitrary bytes taken as the string of a value.
 *
 *	Conversion through the package's table must agree with the model (the
 *	host's list parser, pairs in order, a later key winning): a text that
 *	is no list, or a list of odd length, fails with the parser's message or
 *	"missing value to go with key", also without an interpreter; any other
 *	converts to a dictionary of exactly the model's entries.  Then the
 *	canonical string form is rendered, converted again, and must give the
 *	same dictionary, as must a third conversion of the second rendering.
 */

#include "harness.h"

using fuzz::Pairs;
using fuzz::Ref;
using fuzz::Str;
using fuzz::StringOf;

namespace {

/* Render a dictionary value's canonical string form afresh. */
std::string Canonical(Tcl_Obj *dictPtr)
{
    Tcl_InvalidateStringRep(dictPtr);
    return StringOf(dictPtr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Harness &h = fuzz::Get();
    const DictStubs *T = h.T;
    const std::string text(reinterpret_cast<const char *>(data), size);
    const std::string shown = "input [" + text + "]";
    /* The fuzz stage proves with this that a failing check fails it. */
    static const bool canary = getenv("DICT_FUZZ_CANARY") != nullptr;
    FUZZ_REQUIRE(!(canary && text == "canary"), "the canary input");

    Pairs model;
    bool convertible = fuzz::ParsePairs(text, &model);

    Ref value(Str(text));
    int count = -1;
    int code = T->tcl_DictObjSize(h.interp, value.get(), &count);
    if (!convertible) {
        std::string message = Tcl_GetStringResult(h.interp);
        Tcl_ResetResult(h.interp);
        FUZZ_REQUIRE(code == TCL_ERROR && count == -1, shown);
        FUZZ_REQUIRE(message == fuzz::ConversionMessage(h.interp, text),
                     shown + ": message " + message);
        Ref again(Str(text));
        FUZZ_REQUIRE(T->tcl_DictObjSize(nullptr, again.get(), &count) == TCL_ERROR, shown);
        FUZZ_REQUIRE(strcmp(Tcl_GetStringResult(h.interp), "") == 0, shown);
        return 0;
    }
    FUZZ_REQUIRE(code == TCL_OK, shown + ": " + Tcl_GetStringResult(h.interp));
    /* Conversion keeps the value's own string. */
    FUZZ_REQUIRE(StringOf(value.get()) == text, shown);
    fuzz::RequireSameAs(value.get(), model, shown, true);

    std::string first = Canonical(value.get());
    FUZZ_REQUIRE(first.empty() || first[0] != '#', shown + ": rendered [" + first + "]");
    fuzz::RequireSameAs(value.get(), model, shown + ", rendered");

    Ref second(Str(first));
    fuzz::RequireSameAs(second.get(), model, shown + ", converted again");
    std::string rendered = Canonical(second.get());
    Ref third(Str(rendered));
    fuzz::RequireSameAs(third.get(), model, shown + ", third conversion");
    return 0;
}
