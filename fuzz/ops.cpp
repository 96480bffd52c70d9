/*
 * ops.cpp --
 *
 *	Fuzz target: the input is decoded into a sequence of dict commands on
 *	the variable d (every subcommand, with small bodies for for, filter,
 *	update and with), each run through the interpreter, and checked
 *	against a model: a std::map of the entries plus the rules of each
 *	subcommand.  After every command the variable is compared with the
 *	model through the package's table and through its string form.
 *
 *	Where the model cannot say what must happen (dict with on keys that
 *	are not plain variable names, dict incr on text that may or may not
 *	read as an integer), either outcome is accepted and the model takes
 *	over what the variable then holds, which must still be a consistent
 *	dictionary: its size, lookups, search and string form agree.  Such a
 *	value may be one that a body stored as text and the command converted
 *	without changing it: its string form is then that text, which may name
 *	a key twice, and stays so until a command changes the value.
 *
 *	Decoding, one command after another until the input ends (at most
 *	kMaxOps): one byte picks the command, further bytes its arguments.  A
 *	key or value is one byte: below 0xF0 an entry of a fixed table of
 *	awkward strings, else 0 to 15 raw bytes of the input.
 */

#include "harness.h"

#include <algorithm>
#include <climits>

using fuzz::Pairs;
using fuzz::Ref;
using fuzz::Str;
using fuzz::StringOf;

namespace {

constexpr int kMaxOps = 64;

const char *const kKeys[] = {
    "a", "b", "c", "k1", "k10", "", "a b", "{", "}", "#x", "\\", "*", "a*",
    "x(1)", "$v", "[x]", "\"q", "\xc3\xa9", "ns::k", "d", "extra", "seen", "x",
};
const char *const kValues[] = {
    "1", "0", "-5", "abc", "", "a b", "{", "x y z", "9223372036854775807",
    "007", "#v", "a 1 b 2", "{a 1}", " 7 ", "new", "k1 {b 2}",
};
const char *const kPatterns[] = {
    "*", "a*", "?", "[ab]*", "k1*", "\\*", "*b*", "a", "k10", "", "a b", "x(1)",
};
const char *const kIncrements[] = {
    nullptr, "1", "-1", "5", "9223372036854775807", "-9223372036854775808", "x", "1000000007",
};
const char *const kBadTexts[] = {"a b c", "a {", "x"};

template <typename T, size_t N>
constexpr size_t Count(T (&)[N]) { return N; }

/* The input, consumed from the front; reads past the end give zeros. */
class Reader {
public:
    Reader(const uint8_t *data, size_t size) : p_(data), end_(data + size) {}
    bool AtEnd() const { return p_ >= end_; }
    uint8_t Byte() { return p_ < end_ ? *p_++ : 0; }
    size_t Pick(size_t n) { return Byte() % n; }

    /*
     * n bytes of input as well-formed text: a zero byte becomes the
     * interpreter's own encoding of the NUL character (0xC0 0x80), since a
     * string of a script never holds a zero byte and the C-string calls of
     * the interpreter (such as Tcl_AppendResult) would cut it off there; a
     * byte of 0x80 or above becomes the character of that number in UTF-8,
     * since the interpreter reads a byte that is no UTF-8 so, and the
     * model would otherwise hold another spelling of the same text.
     */
    std::string Raw(size_t n)
    {
        n = std::min(n, static_cast<size_t>(end_ - p_));
        std::string s;
        for (size_t i = 0; i < n; i++) {
            uint8_t b = p_[i];
            if (b == 0) {
                s += "\xc0\x80";
            } else if (b >= 0x80) {
                s += static_cast<char>(0xC0 | (b >> 6));
                s += static_cast<char>(0x80 | (b & 0x3F));
            } else {
                s += static_cast<char>(b);
            }
        }
        p_ += n;
        return s;
    }
    template <size_t N>
    std::string From(const char *const (&table)[N])
    {
        uint8_t b = Byte();
        return b >= 0xF0 ? Raw(b & 0x0F) : std::string(table[b % N]);
    }
    std::string Key() { return From(kKeys); }
    std::string Value() { return From(kValues); }

private:
    const uint8_t *p_;
    const uint8_t *end_;
};

enum class State { kUnset, kDict, kBad };

/*
 * What the variable d holds, as far as the model knows.  When kDict, the
 * value's string form is the package's rendering of m (each key once),
 * unless ownString: the model took the value over (Resync) and its string
 * form is the text it had then, ownText, which the package keeps until a
 * command changes the value (Changed).
 */
struct Model {
    State state = State::kUnset;
    Pairs m;          /* the entries, when kDict */
    std::string bad;  /* the text, when kBad */
    bool ownString = false;
    std::string ownText;
    bool alias = false;
    Pairs aliasPairs;  /* what e held when it was set from d */
    bool aliasOwnString = false;  /* and whether its text was its own */
    std::string aliasOwnText;

    void Changed() { ownString = false; }
    void Unset()
    {
        state = State::kUnset;
        m.clear();
        Changed();
    }
    void Bad(const std::string &text)
    {
        state = State::kBad;
        m.clear();
        bad = text;
        Changed();
    }
};

/* The outcome of one command. */
struct Outcome {
    int code;
    std::string result;
};

fuzz::Harness *H = nullptr;
std::vector<std::string> trail;  /* the commands so far, for failure messages */

std::string Context()
{
    std::string s = "after the commands:";
    size_t from = trail.size() > 12 ? trail.size() - 12 : 0;
    for (size_t i = from; i < trail.size(); i++) {
        s += "\n  " + trail[i];
    }
    return s;
}

#define REQUIRE(cond) FUZZ_REQUIRE(cond, Context())
#define REQUIRE_OUTCOME(o, wantCode, wantResult)                                         \
    FUZZ_REQUIRE((o).code == (wantCode) && (o).result == (wantResult),                    \
                 Context() + "\n  got code " + std::to_string((o).code) + " [" + (o).result \
                     + "], expected code " + std::to_string(wantCode) + " [" + (wantResult) + "]")
#define REQUIRE_CODE(o, wantCode)                                                          \
    FUZZ_REQUIRE((o).code == (wantCode), Context() + "\n  got code " + std::to_string((o).code) \
                                             + " [" + (o).result + "], expected code "        \
                                             + std::to_string(wantCode))

/* The result value of the last command, held until the next one. */
Tcl_Obj *lastResult = nullptr;

/*
 * Run the words as one command at global level.  Every word is released.
 *
 * Commands whose bodies may end with break, continue or return run inside
 * `catch` (caught), since the top level would turn those codes into
 * errors.  The words then travel as a list with no string form, which the
 * interpreter runs word by word without parsing, so every word keeps its
 * identity; the interpreter holds a copy of that list meanwhile, so no
 * word reaches the command unshared.  Other commands are run directly,
 * where a word held by nobody else (see DictWord) reaches it unshared and
 * may be changed in place.
 */
Outcome Run(std::vector<Tcl_Obj *> words, bool caught = false)
{
    if (lastResult != nullptr) {
        Tcl_DecrRefCount(lastResult);
        lastResult = nullptr;
    }
    std::string shown;
    for (Tcl_Obj *word : words) {
        Tcl_IncrRefCount(word);
        /* A copy renders the string, so the word itself keeps its forms. */
        Ref copy(Tcl_DuplicateObj(word));
        shown += (shown.empty() ? "" : " ") + std::string("{") + StringOf(copy.get()) + "}";
    }
    trail.push_back(shown);
    Outcome o;
    if (!caught) {
        o.code = Tcl_EvalObjv(H->interp, static_cast<int>(words.size()), words.data(),
                              TCL_EVAL_GLOBAL);
        lastResult = Tcl_GetObjResult(H->interp);
    } else {
        Tcl_Obj *catchWords[] = {
            Str("catch"), Tcl_NewListObj(static_cast<int>(words.size()), words.data()),
            Str("caught")};
        for (Tcl_Obj *word : catchWords) {
            Tcl_IncrRefCount(word);
        }
        if (Tcl_EvalObjv(H->interp, 3, catchWords, TCL_EVAL_GLOBAL) != TCL_OK
            || Tcl_GetIntFromObj(nullptr, Tcl_GetObjResult(H->interp), &o.code) != TCL_OK) {
            ::fuzz::Failed(__FILE__, __LINE__, "catch", shown);
        }
        lastResult = Tcl_GetVar2Ex(H->interp, "caught", nullptr, TCL_GLOBAL_ONLY);
        for (Tcl_Obj *word : catchWords) {
            Tcl_DecrRefCount(word);
        }
    }
    Tcl_IncrRefCount(lastResult);
    o.result = StringOf(lastResult);
    Tcl_UnsetVar(H->interp, "caught", TCL_GLOBAL_ONLY);
    Tcl_ResetResult(H->interp);
    for (Tcl_Obj *word : words) {
        Tcl_DecrRefCount(word);
    }
    return o;
}

Tcl_Obj *Var(const char *name)
{
    return Tcl_GetVar2Ex(H->interp, name, nullptr, TCL_GLOBAL_ONLY);
}

void SetVar(const char *name, Tcl_Obj *value)
{
    Tcl_SetVar2Ex(H->interp, name, nullptr, value, TCL_GLOBAL_ONLY);
}

void UnsetVar(const char *name)
{
    Tcl_UnsetVar(H->interp, name, TCL_GLOBAL_ONLY);
}

/*
 * The word standing for $d: the variable's own value (shared with the
 * variable), a duplicate of it (unshared), or a fresh string copy (to be
 * converted again).  An unset variable reads as the empty string here.
 */
Tcl_Obj *DictWord(Reader &in)
{
    Tcl_Obj *value = Var("d");
    if (value == nullptr) {
        return Str("");
    }
    switch (in.Pick(3)) {
    case 0:
        return value;
    case 1:
        return Tcl_DuplicateObj(value);
    default:
        return Str(StringOf(value));
    }
}

/* The message the conversion of text leaves, as the model sees it. */
std::string ConversionMessage(const std::string &text)
{
    return fuzz::ConversionMessage(H->interp, text);
}

std::string NotKnown(const std::string &key)
{
    return "key \"" + key + "\" not known in dictionary";
}

bool HasGlob(const std::string &pattern)
{
    return strpbrk(pattern.c_str(), "*[]?\\") != nullptr;
}

bool Matches(const std::string &s, const std::string &pattern)
{
    return Tcl_StringMatch(s.c_str(), pattern.c_str()) != 0;
}

/* The elements of a list result, sorted. */
std::vector<std::string> SortedElements(const std::string &text)
{
    std::vector<std::string> out;
    REQUIRE(embed::SplitList(nullptr, text, &out));
    std::sort(out.begin(), out.end());
    return out;
}

/* A dictionary result read by the model; each key must occur once,
 * unless the result is a value whose string form is its own text. */
Pairs PairsOfResult(const std::string &text, bool ownString = false)
{
    Pairs pairs;
    FUZZ_REQUIRE(fuzz::ParsePairs(text, &pairs, !ownString),
                 Context() + "\n  result [" + text + "]");
    return pairs;
}

/*
 * A nested value as the model reads it (NULL when it is no dictionary).
 * The model keeps nested values as text; after a nested change it takes
 * over the text that the package rendered.
 */
bool Nested(const Model &model, const std::string &key, Pairs *out)
{
    return fuzz::ParsePairs(model.m.at(key), out);
}

/* The value stored under key in the variable, read through the table. */
Tcl_Obj *StoredIn(const char *var, const std::string &key)
{
    Tcl_Obj *valuePtr = nullptr;
    Ref k(Str(key));
    REQUIRE(H->T->tcl_DictObjGet(nullptr, Var(var), k.get(), &valuePtr) == TCL_OK);
    REQUIRE(valuePtr != nullptr);
    return valuePtr;
}

/*
 * The model takes over whatever d now holds; it must be consistent.  The
 * value's string form counts as its own text from here on: the value may
 * have been converted from a text that names a key twice.
 */
void Resync(Model &model)
{
    Tcl_Obj *value = Var("d");
    if (value == nullptr) {
        model.Unset();
        return;
    }
    int size;
    if (H->T->tcl_DictObjSize(nullptr, value, &size) != TCL_OK) {
        model.Bad(StringOf(value));
        return;
    }
    model.state = State::kDict;
    model.ownString = true;
    model.ownText = StringOf(value);
    REQUIRE(fuzz::ParsePairs(model.ownText, &model.m));
}

/* A dictionary value against the model, own text included. */
void RequireDict(Tcl_Obj *value, const Pairs &m, bool ownString, const std::string &ownText,
                 const std::string &context)
{
    fuzz::RequireSameAs(value, m, context, ownString);
    FUZZ_REQUIRE(!ownString || StringOf(value) == ownText,
                 context + "\n  string form [" + StringOf(value) + "], its own text ["
                     + ownText + "]");
}

/* Compare the variables with the model. */
void Check(const Model &model)
{
    Tcl_Obj *value = Var("d");
    switch (model.state) {
    case State::kUnset:
        REQUIRE(value == nullptr);
        break;
    case State::kBad:
        REQUIRE(value != nullptr && StringOf(value) == model.bad);
        break;
    case State::kDict:
        REQUIRE(value != nullptr);
        RequireDict(value, model.m, model.ownString, model.ownText, Context());
        break;
    }
    if (model.alias) {
        Tcl_Obj *alias = Var("e");
        REQUIRE(alias != nullptr);
        RequireDict(alias, model.aliasPairs, model.aliasOwnString, model.aliasOwnText,
                    Context() + "\n  (the alias e)");
    }
}

/* A command on d that the variable's state refuses when it holds no
 * dictionary: checks the refusal and tells whether to go on. */
bool RefusedWhenBad(const Model &model, const Outcome &o)
{
    if (model.state != State::kBad) {
        return false;
    }
    REQUIRE_OUTCOME(o, TCL_ERROR, ConversionMessage(model.bad));
    return true;
}

/*
 * dict update and dict with read d with a message before the body: an
 * unset d, or one that is no dictionary, refuses the command.
 */
bool RefusedBeforeBody(const Model &model, const Outcome &o)
{
    if (model.state == State::kUnset) {
        REQUIRE_OUTCOME(o, TCL_ERROR, "can't read \"d\": no such variable");
        return true;
    }
    return RefusedWhenBad(model, o);
}

/* --- integers, for dict incr ------------------------------------------ */

/* A plain decimal integer within 64 bits. */
bool StrictInt(const std::string &s, int64_t *out)
{
    size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
    if (i == s.size() || s.size() - i > 19 || (s[i] == '0' && s.size() - i > 1)) {
        return false;
    }
    for (size_t j = i; j < s.size(); j++) {
        if (s[j] < '0' || s[j] > '9') {
            return false;
        }
    }
    errno = 0;
    long long v = strtoll(s.c_str(), nullptr, 10);
    if (errno != 0) {
        return false;
    }
    *out = v;
    return true;
}

/* Text that no integer parser could take: empty, or a character that no
 * integer notation uses. */
bool SurelyNotInt(const std::string &s)
{
    if (s.find_first_not_of(" \t\n\v\f\r") == std::string::npos) {
        return true;
    }
    return s.find_first_not_of("0123456789abcdefABCDEFxXoObB+-_ \t\n\v\f\r") != std::string::npos;
}

int64_t WrappingAdd(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

/*
 * Where long is narrower than 64 bits, dict incr keeps plain (long) and
 * wide integers apart, and which kind a stored number has depends on its
 * history (a sum with a wide side stays wide even when it is small).  The
 * model does not follow kinds: it predicts a sum only when no long
 * arithmetic could overflow, where both kinds agree.  With a 64-bit long
 * there is one kind, and every sum is predicted.
 */
bool LongMayOverflow(int64_t a, int64_t b)
{
    if (sizeof(long) >= sizeof(int64_t)) {
        return false;
    }
    auto fits = [](int64_t v) { return v >= LONG_MIN && v <= LONG_MAX; };
    return !fits(a) || !fits(b) || !fits(WrappingAdd(a, b));
}

/* --- the commands ------------------------------------------------------ */

Tcl_Obj *W(const char *s) { return Str(s); }

void OpSet(Reader &in, Model &model)
{
    std::string k = in.Key(), v = in.Value();
    Outcome o = Run({W("dict"), W("set"), W("d"), Str(k), Str(v)});
    if (RefusedWhenBad(model, o)) {
        return;
    }
    REQUIRE_CODE(o, TCL_OK);
    model.state = State::kDict;
    model.Changed();
    model.m[k] = v;
}

void OpSetPath(Reader &in, Model &model)
{
    std::string k1 = in.Key(), k2 = in.Key(), v = in.Value();
    Outcome o = Run({W("dict"), W("set"), W("d"), Str(k1), Str(k2), Str(v)});
    if (RefusedWhenBad(model, o)) {
        return;
    }
    Pairs nested;
    if (model.state == State::kDict && model.m.count(k1) && !Nested(model, k1, &nested)) {
        REQUIRE_OUTCOME(o, TCL_ERROR, ConversionMessage(model.m[k1]));
        return;
    }
    REQUIRE_CODE(o, TCL_OK);
    model.state = State::kDict;
    model.Changed();
    nested[k2] = v;
    Tcl_Obj *stored = StoredIn("d", k1);
    fuzz::RequireSameAs(stored, nested, Context());
    model.m[k1] = StringOf(stored);
}

void OpUnset(Reader &in, Model &model)
{
    std::string k = in.Key();
    Outcome o = Run({W("dict"), W("unset"), W("d"), Str(k)});
    if (RefusedWhenBad(model, o)) {
        return;
    }
    REQUIRE_CODE(o, TCL_OK);
    model.state = State::kDict;
    model.Changed();  /* also for an absent key */
    model.m.erase(k);
}

void OpUnsetPath(Reader &in, Model &model)
{
    std::string k1 = in.Key(), k2 = in.Key();
    Outcome o = Run({W("dict"), W("unset"), W("d"), Str(k1), Str(k2)});
    if (RefusedWhenBad(model, o)) {
        return;
    }
    if (model.state == State::kUnset || model.m.count(k1) == 0) {
        REQUIRE_OUTCOME(o, TCL_ERROR, NotKnown(k1));
        return;  /* the variable keeps its state: nothing was written */
    }
    Pairs nested;
    if (!Nested(model, k1, &nested)) {
        REQUIRE_OUTCOME(o, TCL_ERROR, ConversionMessage(model.m[k1]));
        return;
    }
    REQUIRE_CODE(o, TCL_OK);
    model.Changed();
    nested.erase(k2);
    Tcl_Obj *stored = StoredIn("d", k1);
    fuzz::RequireSameAs(stored, nested, Context());
    model.m[k1] = StringOf(stored);
}

void OpGet(Reader &in, Model &model)
{
    int depth = in.Pick(3);
    std::vector<std::string> keys;
    for (int i = 0; i < depth; i++) {
        keys.push_back(in.Key());
    }
    std::vector<Tcl_Obj *> words = {W("dict"), W("get"), DictWord(in)};
    for (const std::string &k : keys) {
        words.push_back(Str(k));
    }
    Outcome o = Run(words);
    if (RefusedWhenBad(model, o)) {
        return;
    }
    if (depth == 0) {
        REQUIRE_CODE(o, TCL_OK);
        FUZZ_REQUIRE(PairsOfResult(o.result) == model.m, Context());
        return;
    }
    Pairs level = model.m;
    for (int i = 0; i < depth; i++) {
        auto it = level.find(keys[i]);
        if (it == level.end()) {
            REQUIRE_OUTCOME(o, TCL_ERROR, NotKnown(keys[i]));
            return;
        }
        if (i == depth - 1) {
            REQUIRE_OUTCOME(o, TCL_OK, it->second);
            return;
        }
        std::string text = it->second;
        if (!fuzz::ParsePairs(text, &level)) {
            REQUIRE_OUTCOME(o, TCL_ERROR, ConversionMessage(text));
            return;
        }
    }
}

void OpExists(Reader &in, Model &model)
{
    bool path = in.Pick(2);
    std::string k1 = in.Key(), k2 = path ? in.Key() : "";
    std::vector<Tcl_Obj *> words = {W("dict"), W("exists"), DictWord(in), Str(k1)};
    if (path) {
        words.push_back(Str(k2));
    }
    Outcome o = Run(words);
    if (RefusedWhenBad(model, o)) {
        return;
    }
    auto it = model.m.find(k1);
    if (model.state == State::kUnset || it == model.m.end()) {
        REQUIRE_OUTCOME(o, TCL_OK, "0");
        return;
    }
    if (!path) {
        REQUIRE_OUTCOME(o, TCL_OK, "1");
        return;
    }
    Pairs nested;
    if (!fuzz::ParsePairs(it->second, &nested)) {
        REQUIRE_OUTCOME(o, TCL_ERROR, ConversionMessage(it->second));
        return;
    }
    REQUIRE_OUTCOME(o, TCL_OK, nested.count(k2) ? "1" : "0");
}

void OpSizeInfo(Reader &in, Model &model)
{
    bool info = in.Pick(2);
    Outcome o = Run({W("dict"), W(info ? "info" : "size"), DictWord(in)});
    if (RefusedWhenBad(model, o)) {
        return;
    }
    size_t size = model.state == State::kDict ? model.m.size() : 0;
    if (info) {
        REQUIRE(o.code == TCL_OK && !o.result.empty());
    } else {
        REQUIRE_OUTCOME(o, TCL_OK, std::to_string(size));
    }
}

void OpIncr(Reader &in, Model &model)
{
    std::string k = in.Key();
    const char *inc = kIncrements[in.Pick(Count(kIncrements))];
    std::vector<Tcl_Obj *> words = {W("dict"), W("incr"), W("d"), Str(k)};
    if (inc != nullptr) {
        words.push_back(W(inc));
    }
    Outcome o = Run(words);
    int64_t by = 1;
    if (inc != nullptr && !StrictInt(inc, &by)) {
        REQUIRE_OUTCOME(o, TCL_ERROR, std::string("expected integer but got \"") + inc + "\"");
        return;
    }
    if (RefusedWhenBad(model, o)) {
        return;
    }
    auto it = model.m.find(k);
    if (model.state == State::kUnset || it == model.m.end()) {
        REQUIRE_CODE(o, TCL_OK);
        model.state = State::kDict;
        model.Changed();
        model.m[k] = std::to_string(by);
        return;
    }
    int64_t stored;
    if (StrictInt(it->second, &stored) && !LongMayOverflow(stored, by)) {
        REQUIRE_CODE(o, TCL_OK);
        it->second = std::to_string(WrappingAdd(stored, by));
    } else if (StrictInt(it->second, &stored)) {
        REQUIRE_CODE(o, TCL_OK);
        it->second = StringOf(StoredIn("d", k));
    } else if (SurelyNotInt(it->second)) {
        REQUIRE_CODE(o, TCL_ERROR);
        REQUIRE(o.result.rfind("expected integer but got", 0) == 0);
    } else if (o.code == TCL_OK) {
        it->second = StringOf(StoredIn("d", k));
    } else {
        REQUIRE_CODE(o, TCL_ERROR);
    }
    if (o.code == TCL_OK) {
        model.Changed();
    }
}

void OpAppend(Reader &in, Model &model, bool listWise)
{
    std::string k = in.Key();
    int n = in.Pick(3);
    std::vector<std::string> items;
    std::vector<Tcl_Obj *> words = {W("dict"), W(listWise ? "lappend" : "append"), W("d"), Str(k)};
    for (int i = 0; i < n; i++) {
        items.push_back(in.Value());
        words.push_back(Str(items.back()));
    }
    Outcome o = Run(words);
    if (RefusedWhenBad(model, o)) {
        return;
    }
    auto it = model.m.find(k);
    bool present = model.state == State::kDict && it != model.m.end();
    std::string now = present ? it->second : "";
    if (!listWise) {
        for (const std::string &item : items) {
            now += item;
        }
    } else if (!present || n > 0) {
        /* The host's own list, appended to as the model sees it. */
        Ref list(present ? Str(now) : Tcl_NewListObj(0, nullptr));
        for (const std::string &item : items) {
            if (Tcl_ListObjAppendElement(nullptr, list.get(), Str(item)) != TCL_OK) {
                REQUIRE_CODE(o, TCL_ERROR);
                return;
            }
        }
        now = StringOf(list.get());
    }
    REQUIRE_CODE(o, TCL_OK);
    model.state = State::kDict;
    model.Changed();  /* also with nothing appended */
    model.m[k] = now;
}

/* merge, remove and replace: a new dictionary that becomes d's value. */
void OpBuild(Reader &in, Model &model)
{
    int which = in.Pick(3);
    int n = in.Pick(4);
    std::vector<Tcl_Obj *> words = {W("dict"), W(which == 0 ? "merge" : which == 1 ? "remove" : "replace"),
                                    DictWord(in)};
    Pairs want = model.state == State::kDict ? model.m : Pairs();
    bool fails = false;      /* some later argument is no dictionary */
    bool changes = false;    /* some step reaches the first argument */
    for (int i = 0; i < n; i++) {
        if (which == 0) {
            if (in.Pick(8) == 0) {
                words.push_back(W(kBadTexts[in.Pick(Count(kBadTexts))]));
                fails = true;
                continue;
            }
            Tcl_Obj *other = Tcl_NewListObj(0, nullptr);
            for (int j = in.Pick(3); j > 0; j--) {
                std::string k = in.Key(), v = in.Value();
                Tcl_ListObjAppendElement(nullptr, other, Str(k));
                Tcl_ListObjAppendElement(nullptr, other, Str(v));
                want[k] = v;
                changes = true;
            }
            words.push_back(other);
        } else if (which == 1) {
            std::string k = in.Key();
            words.push_back(Str(k));
            want.erase(k);
            changes = true;
        } else {
            std::string k = in.Key(), v = in.Value();
            words.push_back(Str(k));
            words.push_back(Str(v));
            want[k] = v;
            changes = true;
        }
    }
    Outcome o = Run(words);
    bool validated = which == 0 && n == 0;  /* merge of one checks it */
    if (model.state == State::kBad) {
        if (fails || changes || validated) {
            REQUIRE_CODE(o, TCL_ERROR);
        } else {
            REQUIRE_OUTCOME(o, TCL_OK, model.bad);
        }
        return;
    }
    if (fails) {
        REQUIRE_CODE(o, TCL_ERROR);
        return;
    }
    REQUIRE_CODE(o, TCL_OK);
    /* With nothing put or removed, the result is d's value or a copy of
     * it, with the same string form. */
    const bool ownString = model.ownString && !changes;
    FUZZ_REQUIRE(PairsOfResult(o.result, ownString) == want,
                 Context() + "\n  want " + fuzz::Show(want));
    SetVar("d", lastResult);
    model.state = State::kDict;
    model.ownString = ownString;
    model.m = want;
}

void OpKeysValues(Reader &in, Model &model)
{
    bool values = in.Pick(2);
    bool hasPattern = in.Pick(3) != 0;
    std::string pattern = hasPattern ? kPatterns[in.Pick(Count(kPatterns))] : "";
    std::vector<Tcl_Obj *> words = {W("dict"), W(values ? "values" : "keys"), DictWord(in)};
    if (hasPattern) {
        words.push_back(Str(pattern));
    }
    Outcome o = Run(words);
    if (RefusedWhenBad(model, o)) {
        return;
    }
    std::vector<std::string> want;
    for (const auto &kv : model.m) {
        const std::string &s = values ? kv.second : kv.first;
        bool taken = !hasPattern
                     || (!values && !HasGlob(pattern) ? s == pattern : Matches(s, pattern));
        if (model.state == State::kDict && taken) {
            want.push_back(s);
        }
    }
    std::sort(want.begin(), want.end());
    REQUIRE_CODE(o, TCL_OK);
    REQUIRE(SortedElements(o.result) == want);
}

void OpFor(Reader &in, Model &model)
{
    static const char *const bodies[] = {
        "lappend seen $k $v",
        "if {[incr cnt] > 2} break; lappend seen $k $v",
        "incr cnt; continue",
        "dict set d $k changed",
        "error boom",
        "unset -nocomplain d; lappend seen $k $v",
        "return -code return out",
    };
    int variant = in.Pick(Count(bodies));
    UnsetVar("seen");
    SetVar("cnt", Str("0"));  /* 8.4's incr needs a variable that exists */
    Outcome o = Run({W("dict"), W("for"), W("k v"), DictWord(in), W(bodies[variant])}, true);
    if (RefusedWhenBad(model, o)) {
        return;
    }
    const Pairs m = model.state == State::kDict ? model.m : Pairs();
    Tcl_Obj *seen = Var("seen");
    Pairs got;
    if (seen != nullptr) {
        REQUIRE(fuzz::ParsePairs(StringOf(seen), &got, true));
    }
    switch (variant) {
    case 0:
    case 5:
        REQUIRE_OUTCOME(o, TCL_OK, "");
        REQUIRE(got == m);
        if (variant == 5 && !m.empty()) {
            model.Unset();
        }
        break;
    case 1:
        REQUIRE_OUTCOME(o, TCL_OK, "");
        REQUIRE(got.size() == std::min<size_t>(2, m.size()));
        for (const auto &kv : got) {
            REQUIRE(m.count(kv.first) && m.at(kv.first) == kv.second);
        }
        break;
    case 2: {
        REQUIRE_OUTCOME(o, TCL_OK, "");
        Tcl_Obj *cnt = Var("cnt");
        REQUIRE(cnt != nullptr && StringOf(cnt) == std::to_string(m.size()));
        break;
    }
    case 3:
        REQUIRE_OUTCOME(o, TCL_OK, "");
        for (auto &kv : model.m) {
            kv.second = "changed";
        }
        if (!m.empty()) {
            model.Changed();
        }
        break;
    case 4:
        REQUIRE_OUTCOME(o, m.empty() ? TCL_OK : TCL_ERROR, m.empty() ? "" : "boom");
        break;
    case 6:
        REQUIRE_OUTCOME(o, m.empty() ? TCL_OK : TCL_RETURN, m.empty() ? "" : "out");
        break;
    }
}

void OpFilter(Reader &in, Model &model)
{
    struct Variant {
        const char *type;
        const char *arg;  /* NULL: a pattern from the table */
    };
    static const Variant variants[] = {
        {"key", nullptr},
        {"value", nullptr},
        {"script", "string match a* $k"},
        {"script", "expr {$v eq {1}}"},
        {"script", "if {[incr cnt] > 2} break; string match *a* $k"},
        {"script", "format notabool"},
        {"script", "continue"},
        {"script", "return -code return out"},
    };
    int variant = in.Pick(Count(variants));
    std::string pattern = variants[variant].arg ? "" : kPatterns[in.Pick(Count(kPatterns))];
    SetVar("cnt", Str("0"));  /* 8.4's incr needs a variable that exists */
    std::vector<Tcl_Obj *> words = {W("dict"), W("filter"), DictWord(in), W(variants[variant].type)};
    if (variants[variant].arg == nullptr) {
        words.push_back(Str(pattern));
    } else {
        words.push_back(W("k v"));
        words.push_back(W(variants[variant].arg));
    }
    Outcome o = Run(words, true);
    if (RefusedWhenBad(model, o)) {
        return;
    }
    const Pairs m = model.state == State::kDict ? model.m : Pairs();
    Pairs want;
    for (const auto &kv : m) {
        bool taken = false;
        switch (variant) {
        case 0: taken = HasGlob(pattern) ? Matches(kv.first, pattern) : kv.first == pattern; break;
        case 1: taken = Matches(kv.second, pattern); break;
        case 2: taken = Matches(kv.first, "a*"); break;
        case 3: taken = kv.second == "1"; break;
        case 4: taken = Matches(kv.first, "*a*"); break;
        default: break;
        }
        if (taken) {
            want.insert(kv);
        }
    }
    if (variant == 5 && !m.empty()) {
        REQUIRE_OUTCOME(o, TCL_ERROR, "expected boolean value but got \"notabool\"");
        return;
    }
    if (variant == 7 && !m.empty()) {
        REQUIRE_OUTCOME(o, TCL_RETURN, "out");
        return;
    }
    REQUIRE_CODE(o, TCL_OK);
    Pairs got = PairsOfResult(o.result);
    if (variant == 4) {  /* stops after two entries, in table order */
        REQUIRE(got.size() <= 2);
        for (const auto &kv : got) {
            REQUIRE(want.count(kv.first) && want.at(kv.first) == kv.second);
        }
    } else {
        FUZZ_REQUIRE(got == want, Context() + "\n  want " + fuzz::Show(want));
    }
}

void OpUpdate(Reader &in, Model &model)
{
    static const char *const bodies[] = {
        "", "set x new", "unset -nocomplain y", "set x new; unset -nocomplain y",
        "dict set d extra 1", "set x brk; break", "unset d", "set d {a b c}",
        "set x err; error boom",
    };
    std::string k1 = in.Key(), k2 = in.Key();
    bool two = in.Pick(2);
    int variant = in.Pick(Count(bodies));
    UnsetVar("x");
    UnsetVar("y");
    std::vector<Tcl_Obj *> words = {W("dict"), W("update"), W("d"), Str(k1), W("x")};
    if (two) {
        words.push_back(Str(k2));
        words.push_back(W("y"));
    }
    words.push_back(W(bodies[variant]));
    Outcome o = Run(words, true);
    if (RefusedBeforeBody(model, o)) {
        return;
    }

    /* The variables as the body leaves them. */
    struct Var {
        bool set;
        std::string value;
    };
    auto load = [&](const std::string &k) {
        auto it = model.m.find(k);
        return it == model.m.end() ? Var{false, ""} : Var{true, it->second};
    };
    Var x = load(k1), y = two ? load(k2) : Var{false, ""};
    Pairs m = model.m;
    int code = TCL_OK;
    switch (variant) {
    case 1: x = {true, "new"}; break;
    case 2: y = {false, ""}; break;
    case 3: x = {true, "new"}; y = {false, ""}; break;
    case 4: m["extra"] = "1"; break;
    case 5: x = {true, "brk"}; code = TCL_BREAK; break;
    case 6:
        REQUIRE_CODE(o, TCL_OK);
        model.Unset();
        return;
    case 7:
        REQUIRE_OUTCOME(o, TCL_ERROR, "missing value to go with key");
        model.Bad("a b c");
        return;
    case 8: x = {true, "err"}; code = TCL_ERROR; break;
    }
    auto store = [&](const std::string &k, const Var &v) {
        if (v.set) {
            m[k] = v.value;
        } else {
            m.erase(k);
        }
    };
    store(k1, x);
    if (two) {
        store(k2, y);
    }
    REQUIRE_CODE(o, code);
    model.Changed();  /* the write-back puts or removes k1 at least */
    model.m = m;
}

/* A key that dict with can turn into a variable of its own, inside the
 * procedure that runs it, without touching anything else. */
bool PlainName(const std::string &k)
{
    if (k.empty() || !isalpha(static_cast<unsigned char>(k[0])) || k == "d" || k == "args") {
        return false;
    }
    return std::all_of(k.begin(), k.end(), [](char c) {
        return isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

void OpWith(Reader &in, Model &model)
{
    static const char *const bodies[] = {"", "dict set d extra 2", "set result 1"};
    bool path = in.Pick(2);
    std::string k1 = path ? in.Key() : "";
    int variant = in.Pick(Count(bodies));
    std::vector<Tcl_Obj *> words = {W("fuzzWith")};
    if (path) {
        words.push_back(Str(k1));
    }
    words.push_back(W(bodies[variant]));
    Outcome o = Run(words, true);
    if (RefusedBeforeBody(model, o)) {
        return;
    }
    Pairs target = model.m;
    if (path) {
        if (model.m.count(k1) == 0) {
            REQUIRE_OUTCOME(o, TCL_ERROR, NotKnown(k1));
            return;
        }
        if (!Nested(model, k1, &target)) {
            REQUIRE_OUTCOME(o, TCL_ERROR, ConversionMessage(model.m[k1]));
            return;
        }
    }
    bool plain = std::all_of(target.begin(), target.end(),
                             [](const Pairs::value_type &kv) { return PlainName(kv.first); });
    if (!plain) {
        /* Any outcome; what d holds must be consistent.  A key such as ::e
         * names a global variable, so the alias is given up too. */
        Resync(model);
        model.alias = false;
        UnsetVar("e");
        return;
    }
    /* The body or the write-back changes the value, or it has no entry. */
    model.Changed();
    if (variant == 1) {
        /* The entry is added before the write-back, which then puts the
         * gathered keys back; a path through the new entry fails. */
        model.m["extra"] = "2";
        if (path && k1 == "extra") {
            REQUIRE_OUTCOME(o, TCL_ERROR, "missing value to go with key");
            return;
        }
        if (!path) {
            for (const auto &kv : target) {
                model.m[kv.first] = kv.second;
            }
        }
    } else if (variant == 2 && target.count("result")) {
        target["result"] = "1";
        if (!path) {
            model.m["result"] = "1";
        }
    }
    REQUIRE_CODE(o, TCL_OK);
    if (path) {
        Tcl_Obj *stored = StoredIn("d", k1);
        fuzz::RequireSameAs(stored, target, Context());
        model.m[k1] = StringOf(stored);
    }
}

void OpCreate(Reader &in, Model &model)
{
    std::vector<Tcl_Obj *> words = {W("dict"), W("create")};
    Pairs want;
    for (int n = in.Pick(4); n > 0; n--) {
        std::string k = in.Key(), v = in.Value();
        words.push_back(Str(k));
        words.push_back(Str(v));
        want[k] = v;
    }
    Outcome o = Run(words);
    REQUIRE_CODE(o, TCL_OK);
    SetVar("d", lastResult);
    model.state = State::kDict;
    model.Changed();
    model.m = want;
}

void OpVariable(Reader &in, Model &model)
{
    switch (in.Pick(4)) {
    case 0:
        trail.push_back("set d <bad>");
        model.Bad(kBadTexts[in.Pick(Count(kBadTexts))]);
        SetVar("d", Str(model.bad));
        break;
    case 1:
        trail.push_back("unset d");
        UnsetVar("d");
        model.Unset();
        break;
    case 2:
        /* e shares d's value; no change through d may reach it. */
        trail.push_back("set e $d");
        model.alias = model.state == State::kDict;
        if (model.alias) {
            SetVar("e", Var("d"));
            model.aliasPairs = model.m;
            model.aliasOwnString = model.ownString;
            model.aliasOwnText = model.ownText;
        } else {
            UnsetVar("e");
        }
        break;
    default:
        /* d's text alone, to be converted again: an own text stays so. */
        trail.push_back("set d [string range $d 0 end]");
        if (Tcl_Obj *value = Var("d")) {
            SetVar("d", Str(StringOf(value)));
        }
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static fuzz::Harness &harness = [] () -> fuzz::Harness & {
        fuzz::Harness &h = fuzz::Get();
        if (Tcl_Eval(h.interp, "proc fuzzWith {args} {upvar #0 d d; eval [linsert $args 0 dict with d]}")
            != TCL_OK) {
            fprintf(stderr, "ops: %s\n", Tcl_GetStringResult(h.interp));
            abort();
        }
        return h;
    }();
    H = &harness;
    trail.clear();
    UnsetVar("d");
    UnsetVar("e");
    Model model;

    Reader in(data, size);
    for (int ops = 0; ops < kMaxOps && !in.AtEnd(); ops++) {
        switch (in.Pick(16)) {
        case 0: OpSet(in, model); break;
        case 1: OpSetPath(in, model); break;
        case 2: OpUnset(in, model); break;
        case 3: OpUnsetPath(in, model); break;
        case 4: OpGet(in, model); break;
        case 5: OpExists(in, model); break;
        case 6: OpSizeInfo(in, model); break;
        case 7: OpIncr(in, model); break;
        case 8: OpAppend(in, model, false); break;
        case 9: OpAppend(in, model, true); break;
        case 10: OpBuild(in, model); break;
        case 11: OpKeysValues(in, model); break;
        case 12: OpFor(in, model); break;
        case 13: OpFilter(in, model); break;
        case 14: in.Pick(2) ? OpUpdate(in, model) : OpWith(in, model); break;
        default: in.Pick(2) ? OpCreate(in, model) : OpVariable(in, model); break;
        }
        Check(model);
    }
    UnsetVar("d");
    UnsetVar("e");
    return 0;
}
