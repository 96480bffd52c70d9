/*
 * stubLib.c --
 *
 *	The client stub library of package "dict" (libdictstub).  A compiled
 *	extension that wants the dictionary C interface links this archive,
 *	defines USE_DICT_STUBS and calls Dict_InitStubs() from its own init
 *	function, after Tcl_InitStubs().  From then on every Tcl_DictObj*
 *	name in dict.h goes through the table that the loaded package hands
 *	out, so the extension neither links against libdict nor binds to a
 *	host interpreter's functions of the same names.
 *
 *	Compiled with USE_TCL_STUBS: the only interpreter call made here,
 *	Tcl_PkgRequireEx, goes through the client's own Tcl stub table.  The
 *	build gives both names below hidden visibility in the archive, so
 *	each client library keeps a private copy and exports neither.
 */

/* The build defines both; they are repeated here for a build of this file
 * on its own. */
#ifndef USE_TCL_STUBS
#  define USE_TCL_STUBS 1
#endif
#ifndef USE_DICT_STUBS
#  define USE_DICT_STUBS 1
#endif

#include "dict.h"

/*
 * The table in use, written by a successful Dict_InitStubs() and read by
 * every call that dict.h routes through it.  Process-wide, like the
 * interpreter's own stub pointer; NULL until the first initialisation.
 */
const DictStubs *dictStubsPtr = NULL;

/*
 * Requires package "dict" in interp, as "package require dict version"
 * would (exact asks for that version only), and keeps the table that the
 * package travels with.  Returns the version that was found, a string
 * owned by the interpreter.  On failure returns NULL with a message in
 * the interpreter's result and leaves any table kept earlier in place:
 * the package mechanism's message when the package cannot be had, our
 * own when the package came without a table that starts with
 * TCL_STUB_MAGIC (some other "dict" package, or one too old to export
 * its C interface).
 */
const char *
Dict_InitStubs(Tcl_Interp *interp, const char *version, int exact)
{
    ClientData clientData = NULL;
    const char *actual;
    const DictStubs *stubsPtr;

    actual = Tcl_PkgRequireEx(interp, DICT_PACKAGE_NAME, version, exact,
            &clientData);
    if (actual == NULL) {
        return NULL;
    }
    stubsPtr = (const DictStubs *) clientData;
    if (stubsPtr == NULL || stubsPtr->magic != (int) TCL_STUB_MAGIC) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "package \"", DICT_PACKAGE_NAME, "\" ",
                actual, " has no usable stub table: ",
                stubsPtr == NULL ? "it provides none" : "wrong magic number",
                (char *) NULL);
        return NULL;
    }
    dictStubsPtr = stubsPtr;
    return actual;
}
