/*
 * filter.cpp --
 *
 *	dict filter dictionary filterType ...: a new dictionary of the entries
 *	that pass a key pattern, a value pattern or a script.  The input is
 *	never changed.  The filter type is resolved before its word count is
 *	checked, and the dictionary is not looked at before both are right.
 */

#include "entryLoop.h"
#include "glob.h"
#include "refs.h"
#include "script.h"
#include "search.h"
#include "subcommands.h"
#include "../value/internal.h"

namespace {

const char *const filters[] = {"key", "script", "value", nullptr};

/*
 * Key or value filter: every entry whose key (or value) matches the glob
 * pattern.  The dictionary is converted first; a key pattern without glob
 * characters is then one lookup, and the key stored is the pattern value
 * itself.
 */
int FilterByPattern(Tcl_Interp *interp, Tcl_Obj *const *objv, bool byKey)
{
    if (EnsureDict(interp, objv[2]) != TCL_OK) {
        return TCL_ERROR;
    }
    const char *pattern = Tcl_GetString(objv[4]);
    Unshared result = Unshared::Fresh(Tcl_NewDictObj());

    /* objv[2] was converted above and the result is a new dictionary: the
     * lookup, the search and the puts cannot fail. */
    if (byKey && !HasGlobChars(pattern)) {
        Tcl_Obj *valuePtr = nullptr;
        int code = Tcl_DictObjGet(interp, objv[2], objv[4], &valuePtr);
        if (NEVER(code != TCL_OK)) {
            return TCL_ERROR;
        }
        if (valuePtr != nullptr) {
            code = Tcl_DictObjPut(interp, result.get(), objv[4], valuePtr);
            if (NEVER(code != TCL_OK)) {
                return TCL_ERROR;
            }
        }
    } else {
        EntrySearch search;
        int code = search.Start(interp, objv[2]);
        if (NEVER(code != TCL_OK)) {
            return TCL_ERROR;
        }
        for (; !search.done(); search.Next()) {
            Tcl_Obj *matched = byKey ? search.key() : search.value();
            if (Tcl_StringMatch(Tcl_GetString(matched), pattern)) {
                code = Tcl_DictObjPut(interp, result.get(), search.key(), search.value());
                if (NEVER(code != TCL_OK)) {
                    return TCL_ERROR;
                }
            }
        }
    }
    Tcl_SetObjResult(interp, result.HandOver());
    return TCL_OK;
}

/*
 * Run the filter script for the loop's current entry, whose key and value
 * the caller holds.  Returns TCL_OK with *takePtr saying whether the entry
 * passed, TCL_BREAK to stop with what was gathered, or any other code to
 * give up.
 */
int JudgeEntry(Tcl_Interp *interp, EntryLoop &loop, bool *takePtr)
{
    *takePtr = false;
    if (loop.SetVariables(interp, TCL_LEAVE_ERR_MSG) != TCL_OK) {
        return TCL_ERROR;
    }
    int code = RunScript(interp, loop.script(), "\n    (\"dict filter\" script line %d)");
    LoopStep step = LoopStepFor(code);
    if (step == LoopStep::kBreak) {
        Tcl_ResetResult(interp);
        return TCL_BREAK;
    }
    if (step == LoopStep::kExit) {
        return code;
    }
    if (code == TCL_CONTINUE) {
        return TCL_OK;
    }
    OwnedRef verdictObj = OwnedRef::Take(Tcl_GetObjResult(interp));
    Tcl_ResetResult(interp);
    int verdict;
    if (Tcl_GetBooleanFromObj(interp, verdictObj.get(), &verdict) != TCL_OK) {
        return TCL_ERROR;
    }
    *takePtr = verdict != 0;
    return TCL_OK;
}

/*
 * Script filter: every entry for which the script, run with the two
 * variables set, returns true.  When the script gives up, the entries
 * gathered so far are freed and no dictionary is returned.
 */
int FilterByScript(Tcl_Interp *interp, Tcl_Obj *const *objv)
{
    EntryLoop loop;
    if (loop.Start(interp, objv[4], objv[2], objv[5]) != TCL_OK) {
        return TCL_ERROR;
    }
    Unshared result = Unshared::Fresh(Tcl_NewDictObj());
    for (; !loop.done(); loop.Next()) {
        /* The script may drop the entry from wherever it came. */
        OwnedRef key = OwnedRef::Take(loop.key());
        OwnedRef value = OwnedRef::Take(loop.value());
        bool take;
        int code = JudgeEntry(interp, loop, &take);
        if (code == TCL_BREAK) {
            break;
        }
        if (code != TCL_OK) {
            return code;
        }
        if (take) {
            /* The result is a new dictionary of our own: the put cannot fail. */
            code = Tcl_DictObjPut(interp, result.get(), key.get(), value.get());
            if (NEVER(code != TCL_OK)) {
                return TCL_ERROR;
            }
        }
    }
    loop.EndSearch();
    Tcl_SetObjResult(interp, result.HandOver());
    return TCL_OK;
}

int FilterByKey(Tcl_Interp *interp, Tcl_Obj *const *objv)
{
    return FilterByPattern(interp, objv, true);
}

int FilterByValue(Tcl_Interp *interp, Tcl_Obj *const *objv)
{
    return FilterByPattern(interp, objv, false);
}

/* Each filter type's handler, word count and usage, in the order of the names. */
struct Filter {
    int (*proc)(Tcl_Interp *interp, Tcl_Obj *const *objv);
    int words;
    const char *usage;
};

constexpr Filter kFilters[] = {
    {FilterByKey,    5, "dictionary key globPattern"},
    {FilterByScript, 6, "dictionary script {keyVar valueVar} filterScript"},
    {FilterByValue,  5, "dictionary value globPattern"},
};

constexpr int kNumFilters = sizeof(kFilters) / sizeof(kFilters[0]);
static_assert(sizeof(filters) / sizeof(filters[0]) == kNumFilters + 1,
              "every filter type has a row, and the names end in a null entry");

}  // namespace

int DictFilterCmd(Tcl_Interp *interp, int objc, Tcl_Obj *const *objv)
{
    int index;
    if (Tcl_GetIndexFromObj(interp, objv[3], const_cast<const char **>(filters),
                            "filterType", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    /* Tcl_GetIndexFromObj gives only indices of the table. */
    if (NEVER(index < 0 || index >= kNumFilters)) {
        Tcl_Panic("unexpected fallthrough");
        return TCL_ERROR;
    }
    const Filter &filter = kFilters[index];
    if (objc != filter.words) {
        Tcl_WrongNumArgs(interp, 2, objv, filter.usage);
        return TCL_ERROR;
    }
    return filter.proc(interp, objv);
}
