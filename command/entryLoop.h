/*
 * entryLoop.h --
 *
 *	What `dict for` and the script filter of `dict filter` share: a loop
 *	over the entries of a dictionary that sets two variables for each
 *	entry and runs a script.
 */

#ifndef DICT_COMMAND_ENTRYLOOP_H
#define DICT_COMMAND_ENTRYLOOP_H

#include "dict.h"
#include "refs.h"
#include "search.h"

/*
 * Holds the two variable names and the script for the whole loop (the
 * script may change the words they came from, or itself), and the search
 * over the dictionary, which its holder ends on every way out.
 */
class EntryLoop {
public:
    EntryLoop() = default;
    EntryLoop(const EntryLoop &) = delete;
    EntryLoop &operator=(const EntryLoop &) = delete;

    /*
     * The words in the order of `dict for {keyVar valueVar} dictionary
     * script`: split namesObj, a list of exactly two variable names, take
     * the references and start the search over dictObj.  Returns
     * TCL_ERROR with the list error, "must have exactly two variable
     * names" or the conversion message; no search is open then.
     */
    int Start(Tcl_Interp *interp, Tcl_Obj *namesObj, Tcl_Obj *dictObj, Tcl_Obj *scriptObj);

    bool done() const { return search_.done(); }
    Tcl_Obj *key() const { return search_.key(); }      /* borrowed from the record */
    Tcl_Obj *value() const { return search_.value(); }  /* borrowed from the record */
    Tcl_Obj *script() const { return script_.get(); }

    /*
     * Set the key variable, then the value variable, for the current
     * entry, with flags for Tcl_ObjSetVar2.  Returns TCL_ERROR with
     * "couldn't set key variable: ..." (or value) when one refuses.
     */
    int SetVariables(Tcl_Interp *interp, int flags);

    void Next() { search_.Next(); }

    /* End the search now; harmless when it has ended already. */
    void EndSearch() { search_.EndSearch(); }

private:
    OwnedRef keyVar_;
    OwnedRef valueVar_;
    OwnedRef script_;
    EntrySearch search_;
};

#endif /* DICT_COMMAND_ENTRYLOOP_H */
