/*
 * coverage-canary.c --
 *
 *	Proves that the counters of a process that dies without exit handlers
 *	are written.  Built twice by the coverage stage, with gcov and
 *	coverage-flush.o: as a library (-DCANARY_LIBRARY) whose symbols are
 *	all local but one, as the package's are, and as a program that loads
 *	it with dlopen, calls it, and then ends as asked:
 *
 *	    coverage-canary LIBRARY abort|_exit|return
 *
 *	Each way, both binaries' .gcda files must appear.
 */

#ifdef CANARY_LIBRARY

int
CanaryTouch(int n)
{
    return n + 1;
}

#else

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int
main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s LIBRARY abort|_exit|return\n", argv[0]);
        return 2;
    }
    void *handle = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    int (*touch)(int) = handle ? (int (*)(int)) dlsym(handle, "CanaryTouch") : NULL;
    if (touch == NULL) {
        fprintf(stderr, "coverage-canary: %s\n", dlerror());
        return 2;
    }
    int n = touch(41);
    if (strcmp(argv[2], "abort") == 0) {
        abort();
    }
    if (strcmp(argv[2], "_exit") == 0) {
        _exit(n == 42 ? 0 : 1);
    }
    return n == 42 ? 0 : 1;
}

#endif
