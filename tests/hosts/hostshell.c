/*
** A minimal interactive or script shell for running the test suite on a
** host whose tclsh binary cannot be installed beside the native one (the
** i386 interpreter on an amd64 machine).  It is linked straight to that
** host's libtcl, not to the stub library.
**
** Usage is tclsh's: "hostshell ?script ?arg ...??".  The interpreter finds
** its library scripts (init.tcl) the usual way, through its compiled-in
** path or the TCL_LIBRARY environment variable.
*/
#include <tcl.h>

/*
** Application initialisation called by Tcl_Main once the interpreter
** exists: runs init.tcl so that package loading and tcltest work.  Returns
** TCL_ERROR, with the message in the interpreter's result, when the
** library scripts cannot be found.
*/
static int HostshellAppInit(Tcl_Interp *interp){
  if( Tcl_Init(interp)==TCL_ERROR ){
    return TCL_ERROR;
  }
  return TCL_OK;
}

/*
** Hands the command line to Tcl_Main, which runs the script named by the
** first argument (or reads commands from standard input) and exits the
** process itself.
*/
int main(int argc, char **argv){
  Tcl_Main(argc, argv, HostshellAppInit);
  return 0;
}
