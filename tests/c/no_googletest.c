/*
 * no_googletest.c --
 *
 *	Stands in for the C tests (dict_ctests) in a tree configured without
 *	GoogleTest (tests/c/CMakeLists.txt).  Every case of the suite c runs
 *	this program instead, which says why the case cannot run and exits
 *	77, the harness's status for a skip.
 */

#include <stdio.h>

int
main(void)
{
    puts("SKIPPED: the C tests are not built: GoogleTest was not found when this"
	 " tree was configured (Debian: libgtest-dev); install it and configure"
	 " the tree again");
    return 77;
}
