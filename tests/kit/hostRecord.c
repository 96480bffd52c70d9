/*
 * hostRecord.c --
 *
 *	Part of the test client tests/kit/ported.c: the size of the search
 *	record that the interpreter's own <tcl.h> declares, seen from a file
 *	that includes <tcl.h> alone, as code written for the interpreter's
 *	dictionaries sees it without dict.h.
 */

#include <tcl.h>

int PortedHostRecordSize(void);

/* sizeof the host's Tcl_DictSearch; 0 for a Tcl before 8.5, which has none. */
int
PortedHostRecordSize(void)
{
#if TCL_MAJOR_VERSION > 8 || (TCL_MAJOR_VERSION == 8 && TCL_MINOR_VERSION >= 5)
    return (int) sizeof(Tcl_DictSearch);
#else
    return 0;
#endif
}
