/*
 * coverage-flush.c --
 *
 *	Linked into every program and library of a coverage build (the
 *	coverage stage compiles it without instrumentation and names the
 *	object in the link flags).  A process that ends in abort() -- as the
 *	interpreter's panic does -- or in _exit() runs no exit handlers, so the
 *	gcov counters of its program and of each library it loaded would never
 *	be written.  Every binary carries its own copy of the gcov runtime (the
 *	library's export map keeps the runtime's names local), and so its own
 *	copy of this file, which writes the counters of that one binary:
 *
 *	  - when the binary is loaded, a SIGABRT handler is put in front of
 *	    the one in force; it writes this binary's counters and hands the
 *	    signal on to the handler it replaced, so the counters of every
 *	    instrumented binary in the process are written before abort()
 *	    goes on to end it;
 *	  - programs linked with -Wl,--wrap=_exit reach __wrap__exit instead
 *	    of _exit: it runs the handler in force (in a coverage build, the
 *	    newest of that chain) and then ends the process;
 *	  - when the binary is unloaded while its handler is the one in
 *	    force, the replaced handler is put back.
 */

#include <signal.h>
#include <stddef.h>
#include <sys/syscall.h>
#include <unistd.h>

extern void __gcov_dump(void);

static struct sigaction replaced;
static int installed;

static void
FlushOnAbort(int sig, siginfo_t *info, void *context)
{
    __gcov_dump();
    if (replaced.sa_flags & SA_SIGINFO) {
        if (replaced.sa_sigaction != NULL) {
            replaced.sa_sigaction(sig, info, context);
        }
    } else if (replaced.sa_handler != SIG_DFL && replaced.sa_handler != SIG_IGN) {
        replaced.sa_handler(sig);
    }
}

__attribute__((constructor)) static void
InstallFlush(void)
{
    struct sigaction action;

    action.sa_sigaction = FlushOnAbort;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO;
    installed = (sigaction(SIGABRT, &action, &replaced) == 0);
}

__attribute__((destructor)) static void
RemoveFlush(void)
{
    struct sigaction current;

    if (installed && sigaction(SIGABRT, NULL, &current) == 0 &&
            (current.sa_flags & SA_SIGINFO) && current.sa_sigaction == FlushOnAbort) {
        (void) sigaction(SIGABRT, &replaced, NULL);
    }
}

void __wrap__exit(int status) __attribute__((noreturn));

void
__wrap__exit(int status)
{
    struct sigaction current;

    if (sigaction(SIGABRT, NULL, &current) == 0) {
        if (current.sa_flags & SA_SIGINFO) {
            if (current.sa_sigaction != NULL) {
                current.sa_sigaction(SIGABRT, NULL, NULL);
            }
        } else if (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN) {
            current.sa_handler(SIGABRT);
        }
    }
    for (;;) {
        syscall(SYS_exit_group, status);
    }
}
