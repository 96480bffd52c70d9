/* Deliberately calls an interpreter function that Tcl 8.4 lacks: the slot
 * check must refuse this file (its test is expected to fail). */
#include <tcl.h>

int ReadsErrorLine(Tcl_Interp *interp)
{
    return Tcl_GetErrorLine(interp);
}
