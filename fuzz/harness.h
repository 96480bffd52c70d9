/*
 * harness.h --
 *
 *	What the fuzz targets share: one interpreter of the host's Tcl library
 *	per process, with package "dict" loaded from the build tree through
 *	the shared embedding host (tests/embed/embed.h), the package's table,
 *	the model's reading of a text as a dictionary, and a way to stop the
 *	process with a message when a check fails, which libFuzzer (or the
 *	replay driver) reports as a crash with the input that caused it.
 */

#ifndef DICT_FUZZ_HARNESS_H
#define DICT_FUZZ_HARNESS_H

#include "embed.h"

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace fuzz {

using embed::Pairs;
using embed::Ref;
using embed::Str;
using embed::StringOf;

struct Harness {
    Tcl_Interp *interp;
    const DictStubs *T;
    embed::TraceFn *trace;
};

/* The process's interpreter, made on first use; stops the process if the
 * package cannot be loaded. */
inline Harness &Get()
{
    static Harness harness = [] {
        Tcl_FindExecutable(nullptr);
        Harness h{};
        std::string error;
        h.interp = embed::NewDictInterp(&h.T, &error);
        if (h.interp == nullptr) {
            fprintf(stderr, "fuzz harness: %s\n", error.c_str());
            abort();
        }
        h.trace = reinterpret_cast<embed::TraceFn *>(embed::Sym("TclTraceDictPath"));
        if (h.trace == nullptr) {
            fprintf(stderr, "fuzz harness: TclTraceDictPath not exported\n");
            abort();
        }
        return h;
    }();
    return harness;
}

}  // namespace fuzz

/*
 * libFuzzer calls this once before the first input: the library is loaded
 * here, so that its coverage counters are known from the start.  The replay
 * driver never calls it; the first input loads the library there.
 */
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    (void) fuzz::Get();
    return 0;
}

namespace fuzz {

/* Stop the process: a check failed. */
[[noreturn]] inline void Failed(const char *file, int line, const char *what,
                                const std::string &detail)
{
    std::string shown;  /* control and non-ASCII bytes as \xNN */
    for (unsigned char c : detail) {
        if ((c < 0x20 && c != '\n') || c >= 0x7f) {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02x", c);
            shown += hex;
        } else {
            shown += static_cast<char>(c);
        }
    }
    fprintf(stderr, "%s:%d: check failed: %s\n%s\n", file, line, what, shown.c_str());
    fflush(stderr);
    abort();
}

#define FUZZ_REQUIRE(cond, detail) \
    do { if (!(cond)) ::fuzz::Failed(__FILE__, __LINE__, #cond, (detail)); } while (0)

/*
 * The model's reading of a text as a dictionary: the host's list parser
 * (on a fresh copy, so no cached form is reused) splits it, and pairs are
 * stored in list order, a later key replacing an earlier one.  Returns
 * false for a text that is no list or a list of odd length.  With
 * distinct, a key that occurs twice also makes it return false.
 */
inline bool ParsePairs(const std::string &text, Pairs *out, bool distinct = false)
{
    std::vector<std::string> elements;
    if (!embed::SplitList(nullptr, text, &elements) || elements.size() % 2 != 0) {
        return false;
    }
    out->clear();
    for (size_t i = 0; i < elements.size(); i += 2) {
        if (distinct && out->count(elements[i]) != 0) {
            return false;
        }
        (*out)[elements[i]] = elements[i + 1];
    }
    return true;
}

/*
 * The message that converting text to a dictionary leaves, as the model
 * sees it: the host's list parser's message for a text that is no list
 * (read up to a first zero byte, as the interpreter's string result
 * reads), "missing value to go with key" for a list of odd length, and ""
 * for any other text.  The interpreter's result is reset again.
 */
inline std::string ConversionMessage(Tcl_Interp *interp, const std::string &text)
{
    std::vector<std::string> elements;
    std::string message;
    if (!embed::SplitList(interp, text, &elements, &message)) {
        return message;
    }
    return elements.size() % 2 ? "missing value to go with key" : "";
}

/* A printable rendering of pairs, for failure messages. */
inline std::string Show(const Pairs &pairs)
{
    std::string s = "{";
    for (const auto &kv : pairs) {
        s += " [" + kv.first + "]=[" + kv.second + "]";
    }
    return s + " }";
}

/*
 * Check a dictionary value against the model through the package's table:
 * its size, every key's value, a full search, and its string form read
 * back by the host's list parser.  A value converted from a text keeps
 * that text as its string form until it is next changed (ownString): the
 * text may name a key twice, and must read as the model with a later key
 * winning.  Any other string form is the package's own rendering and
 * names each key once.
 */
inline void RequireSameAs(Tcl_Obj *dictPtr, const Pairs &model, const std::string &context,
                          bool ownString = false)
{
    const DictStubs *T = Get().T;
    int size = -1;
    FUZZ_REQUIRE(T->tcl_DictObjSize(nullptr, dictPtr, &size) == TCL_OK, context);
    FUZZ_REQUIRE(size == static_cast<int>(model.size()),
                 context + ": size " + std::to_string(size) + ", model " + Show(model));
    for (const auto &kv : model) {
        Ref key(Str(kv.first));
        Tcl_Obj *valuePtr = nullptr;
        FUZZ_REQUIRE(T->tcl_DictObjGet(nullptr, dictPtr, key.get(), &valuePtr) == TCL_OK, context);
        FUZZ_REQUIRE(valuePtr != nullptr && StringOf(valuePtr) == kv.second,
                     context + ": key [" + kv.first + "] holds ["
                         + (valuePtr ? StringOf(valuePtr) : "<absent>") + "], model "
                         + Show(model));
    }
    DictSearch search;
    Tcl_Obj *keyPtr, *valuePtr;
    int done = 0, steps = 0;
    FUZZ_REQUIRE(T->tcl_DictObjFirst(nullptr, dictPtr, &search, &keyPtr, &valuePtr, &done)
                     == TCL_OK, context);
    for (; !done; T->tcl_DictObjNext(&search, &keyPtr, &valuePtr, &done)) {
        steps++;
        auto it = model.find(StringOf(keyPtr));
        FUZZ_REQUIRE(it != model.end() && it->second == StringOf(valuePtr),
                     context + ": search yields [" + StringOf(keyPtr) + "]");
    }
    FUZZ_REQUIRE(steps == size, context + ": search steps " + std::to_string(steps));
    Pairs fromString;
    std::string text = StringOf(dictPtr);
    FUZZ_REQUIRE(ParsePairs(text, &fromString, !ownString) && fromString == model,
                 context + ": string form [" + text + "], model " + Show(model));
}

}  // namespace fuzz

#endif /* DICT_FUZZ_HARNESS_H */
