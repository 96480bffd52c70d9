/*
 * dispatch.cpp --
 *
 *	The `dict` command: resolves the subcommand word, checks the word
 *	count against the subcommand's row and hands the command to its
 *	handler, whose result code it returns unchanged.
 */

#include "subcommands.h"
#include "../value/internal.h"

namespace {

enum class Parity { kAny, kEven, kOdd };

constexpr int kNoLimit = 0x7fffffff;  /* no upper bound: one comparison serves */

/*
 * How many words (objc, counting `dict` and the subcommand) a subcommand
 * accepts, and the usage shown when the count does not fit.  A NULL usage
 * means no count is refused.
 */
struct Subcommand {
    SubcommandProc proc;
    int minWords;
    int maxWords;
    Parity parity;
    const char *usage;
};

/* Names in alphabetical order; the index selects the row below. */
const char *const subcommands[] = {
    "append", "create", "exists", "filter", "for", "get", "incr",
    "info", "keys", "lappend", "merge", "remove", "replace", "set",
    "size", "unset", "update", "values", "with", nullptr,
};

constexpr Subcommand kTable[] = {
    {DictAppendCmd,  4, kNoLimit, Parity::kAny,  "varName key ?value ...?"},
    {DictCreateCmd,  2, kNoLimit, Parity::kEven, "?key value ...?"},
    {DictExistsCmd,  4, kNoLimit, Parity::kAny,  "dictionary key ?key ...?"},
    {DictFilterCmd,  4, kNoLimit, Parity::kAny,  "dictionary filterType ..."},
    {DictForCmd,     5, 5,        Parity::kAny,  "{keyVar valueVar} dictionary script"},
    {DictGetCmd,     3, kNoLimit, Parity::kAny,  "dictionary ?key key ...?"},
    {DictIncrCmd,    4, 5,        Parity::kAny,  "varName key ?increment?"},
    {DictInfoCmd,    3, 3,        Parity::kAny,  "dictionary"},
    {DictKeysCmd,    3, 4,        Parity::kAny,  "dictionary ?pattern?"},
    {DictLappendCmd, 4, kNoLimit, Parity::kAny,  "varName key ?value ...?"},
    {DictMergeCmd,   2, kNoLimit, Parity::kAny,  nullptr},
    {DictRemoveCmd,  3, kNoLimit, Parity::kAny,  "dictionary ?key ...?"},
    {DictReplaceCmd, 3, kNoLimit, Parity::kOdd,  "dictionary ?key value ...?"},
    {DictSetCmd,     5, kNoLimit, Parity::kAny,  "varName key ?key ...? value"},
    {DictSizeCmd,    3, 3,        Parity::kAny,  "dictionary"},
    {DictUnsetCmd,   4, kNoLimit, Parity::kAny,  "varName key ?key ...?"},
    {DictUpdateCmd,  6, kNoLimit, Parity::kEven, "varName key varName ?key varName ...? script"},
    {DictValuesCmd,  3, 4,        Parity::kAny,  "dictionary ?pattern?"},
    {DictWithCmd,    4, kNoLimit, Parity::kAny,  "dictVar ?key ...? script"},
};

constexpr int kNumSubcommands = sizeof(kTable) / sizeof(kTable[0]);
static_assert(sizeof(subcommands) / sizeof(subcommands[0]) == kNumSubcommands + 1,
              "every name has a row, and the names end in a null entry");

constexpr bool WordCountFits(const Subcommand &sub, int objc)
{
    return objc >= sub.minWords && objc <= sub.maxWords &&
           (sub.parity == Parity::kAny ||
            (sub.parity == Parity::kEven) == (objc % 2 == 0));
}

}  // namespace

extern "C" {

/*
 * The object command behind `dict`.  clientData is not used.  A word count
 * that does not fit is reported with the subcommand's usage before anything
 * is read or changed.
 */
int Tcl_DictObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                   Tcl_Obj *const objv[])
{
    (void) clientData;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "subcommand ?arg ...?");
        return TCL_ERROR;
    }
    int index;
    if (Tcl_GetIndexFromObj(interp, objv[1], const_cast<const char **>(subcommands),
                            "subcommand", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    /* Tcl_GetIndexFromObj gives only indices of the table. */
    if (NEVER(index < 0 || index >= kNumSubcommands)) {
        Tcl_Panic("unexpected fallthrough!");
        return TCL_ERROR;
    }
    const Subcommand &sub = kTable[index];
    if (sub.usage != nullptr && !WordCountFits(sub, objc)) {
        Tcl_WrongNumArgs(interp, 2, objv, sub.usage);
        return TCL_ERROR;
    }
    return sub.proc(interp, objc, objv);
}

}  // extern "C"
