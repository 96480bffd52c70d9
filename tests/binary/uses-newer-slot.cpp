/* Deliberately calls an interpreter function that Tcl 8.4 lacks: the slot
 * check must refuse this file (its test is expected to fail).  The file is
 * only preprocessed, never compiled.  8.4's headers have no such function,
 * so there the call is spelled as later headers expand it. */
#include <tcl.h>

int ReadsErrorLine(Tcl_Interp *interp)
{
#ifdef Tcl_GetErrorLine
    return Tcl_GetErrorLine(interp);
#else
    return tclStubsPtr->tcl_GetErrorLine(interp);
#endif
}
