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
#include "../value/refs.h"

/*
 * Holds the two variable names and the script for the whole loop (the
 * script may change the words they came from, or itself), and the search
 * over the dictionary, which is finished on every way out.
 */
class EntryLoop {
public:
    EntryLoop() = default;
    EntryLoop(const EntryLoop &) = delete;
    EntryLoop &operator=(const EntryLoop &) = delete;
    ~EntryLoop() { Finish(); }

    /*
     * Split namesObj, a list of exactly two variable names, take the
     * references and start the search over dictObj.  Returns TCL_ERROR
     * with the list error, "must have exactly two variable names" or the
     * conversion message; no search is open then.
     */
    int Start(Tcl_Interp *interp, Tcl_Obj *namesObj, Tcl_Obj *scriptObj, Tcl_Obj *dictObj);

    bool done() const { return done_ != 0; }
    Tcl_Obj *key() const { return key_; }      /* borrowed from the record */
    Tcl_Obj *value() const { return value_; }  /* borrowed from the record */
    Tcl_Obj *script() const { return script_.get(); }

    /*
     * Set the key variable, then the value variable, for the current
     * entry, with flags for Tcl_ObjSetVar2.  Returns TCL_ERROR with
     * "couldn't set key variable: ..." (or value) when one refuses.
     */
    int SetVariables(Tcl_Interp *interp, int flags);

    void Next() { Tcl_DictObjNext(&search_, &key_, &value_, &done_); }

    /* End the search now; harmless when it has ended already. */
    void Finish()
    {
        if (started_) {
            started_ = false;
            Tcl_DictObjDone(&search_);
        }
    }

private:
    OwnedRef keyVar_;
    OwnedRef valueVar_;
    OwnedRef script_;
    DictSearch search_;
    Tcl_Obj *key_ = nullptr;
    Tcl_Obj *value_ = nullptr;
    int done_ = 1;
    bool started_ = false;
};

#endif /* DICT_COMMAND_ENTRYLOOP_H */
