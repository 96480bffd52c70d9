/*
** A deliberately faulty loadable library.  The sanitizer and valgrind
** stages load it into their wrapped interpreter first, to prove that a
** fault inside that process is reported and fails the run; a stage whose
** checker had silently dropped out would otherwise pass everything.
**
** Canary_Init, called by Tcl's load, commits the fault that the
** environment variable DICT_CANARY names: "heap" reads one byte past a
** malloc'd block, "overflow" adds 1 to INT_MAX.  Any other value commits
** none.  It calls no Tcl function, so it needs neither tcl.h nor stubs,
** and always returns 0 (TCL_OK).
*/
#include <limits.h>
#include <stdlib.h>
#include <string.h>

int Canary_Init(void *interp){
  const char *what = getenv("DICT_CANARY");
  volatile int big = INT_MAX;
  volatile char *p;
  int r = 0;
  (void)interp;
  if( what && strcmp(what, "heap")==0 ){
    p = malloc(16);
    memset((char*)p, 0, 16);
    r = p[16];
    free((char*)p);
  }else if( what && strcmp(what, "overflow")==0 ){
    r = big + 1;
  }
  return r==42 ? 1 : 0;
}
