/*
 * search.h --
 *
 *	The one way the commands walk a dictionary: a search held by an
 *	EntrySearch, whose destructor ends a search that is still open.  A
 *	walk may stop early by any way out (a failing step, a break, an error
 *	return) and the search still gives back its hold on the record.
 *
 *	    EntrySearch search;
 *	    if (search.Start(interp, dictPtr) != TCL_OK) {
 *	        return TCL_ERROR;
 *	    }
 *	    for (; !search.done(); search.Next()) {
 *	        ... search.key(), search.value() ...
 *	    }
 */

#ifndef DICT_COMMAND_SEARCH_H
#define DICT_COMMAND_SEARCH_H

#include "dict.h"

#include <assert.h>

class EntrySearch {
public:
    /* What the walk hands out: keys and values, or only one of the two. */
    enum class Wanted { kBoth, kKeys, kValues };

    explicit EntrySearch(Wanted wanted = Wanted::kBoth)
        : keyOut_(wanted == Wanted::kValues ? nullptr : &key_),
          valueOut_(wanted == Wanted::kKeys ? nullptr : &value_)
    {
    }
    EntrySearch(const EntrySearch &) = delete;
    EntrySearch &operator=(const EntrySearch &) = delete;

    /* Whatever way the walk ends, an open search ends here. */
    ~EntrySearch() { EndSearch(); }

    /*
     * Start the search over dictPtr, converting it if need be, and stand
     * on its first entry (done() at once for an empty dictionary).
     * Returns TCL_ERROR with the conversion's message; no search is open
     * then.  Never called while a search of this holder is open.
     */
    int Start(Tcl_Interp *interp, Tcl_Obj *dictPtr)
    {
        assert(done());
        return Tcl_DictObjFirst(interp, dictPtr, &search_, keyOut_, valueOut_, &done_);
    }

    bool done() const { return done_ != 0; }
    Tcl_Obj *key() const { return key_; }      /* borrowed from the record */
    Tcl_Obj *value() const { return value_; }  /* borrowed from the record */

    /* On to the next entry; at the last one the search ends by itself. */
    void Next() { Tcl_DictObjNext(&search_, keyOut_, valueOut_, &done_); }

    /* End the search now, if it is open; done() from then on. */
    void EndSearch()
    {
        if (!done()) {
            Tcl_DictObjDone(&search_);
            done_ = 1;
        }
    }

private:
    DictSearch search_;
    Tcl_Obj *key_ = nullptr;
    Tcl_Obj *value_ = nullptr;
    Tcl_Obj **const keyOut_;    /* &key_, or NULL when keys are not wanted */
    Tcl_Obj **const valueOut_;  /* &value_, or NULL when values are not wanted */
    int done_ = 1;              /* 0 exactly while the search is open */
};

#endif /* DICT_COMMAND_SEARCH_H */
