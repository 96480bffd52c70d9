/*
 * threads.cpp --
 *
 *	Eight threads, each with an interpreter of its own, load package
 *	"dict" at the same moment (Tcl_CreateInterp, Tcl_Init and `package
 *	require dict` in every thread, released together by a barrier), then
 *	run a mixed workload of set, incr, lappend, append, for, filter, with,
 *	update and merge loops at the same time and check every result.
 *
 *	The package starts no threads and takes no locks; what this shows is
 *	that interpreters on different threads do not disturb one another
 *	through it: every initialisation writes the same process-wide stub
 *	pointers, and every value stays with the thread that made it.
 *
 *	Exit status: 0 passed, 1 failed, 77 skipped (the host is not built
 *	for threads; a failure when DICT_HOST_THREADED=1 says it is).
 *	Environment: TCLLIBPATH names the build directory,
 *	DICT_LIBRARY the library (tests/embed/embed.h), DICT_THREAD_ROUNDS the
 *	number of workload rounds per thread (default 100; 10 under valgrind or
 *	a sanitizer).
 */

#include "embed.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 8;

/* Lets a fixed number of threads go on only once all have arrived. */
class Barrier {
public:
    explicit Barrier(int count) : count_(count) {}

    void Wait()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        int generation = generation_;
        if (++arrived_ == count_) {
            arrived_ = 0;
            generation_++;
            changed_.notify_all();
            return;
        }
        changed_.wait(lock, [&] { return generation != generation_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_;
    int arrived_ = 0;
    int generation_ = 0;
};

/*
 * One round of the workload, run with the variables tid (1 to 8) and n
 * (entries per loop) set.  Every expected value follows from the loop
 * itself; the script ends with "ok" or raises an error that says what
 * differed.
 */
const char *kWorkload = R"TCL(
proc expect {what got want} {
    if {$got ne $want} {
        error "$what: got {$got}, expected {$want}"
    }
}
unset -nocomplain d counts lists text rec nest
for {set i 0} {$i < $n} {incr i} {
    dict set d k$i [expr {$i * $tid}]
    dict incr counts [expr {$i % 7}]
    dict lappend lists [expr {$i % 3}] $i
    dict append text t$tid x
    dict set nest $tid level$i $i
}
expect size [dict size $d] $n
set sum 0
dict for {k v} $d {
    incr sum $v
}
expect sum $sum [expr {$tid * $n * ($n - 1) / 2}]
set total 0
dict for {k v} $counts {
    incr total $v
}
expect counts $total $n
set want {}
for {set i 1} {$i < $n} {incr i 3} {
    lappend want $i
}
expect lappend [dict get $lists 1] $want
expect append [string length [dict get $text t$tid]] $n
expect nested [dict get $nest $tid level[expr {$n - 1}]] [expr {$n - 1}]

set even [dict filter $d script {k v} {expr {[string range $k 1 end] % 2 == 0}}]
expect filter [dict size $even] [expr {($n + 1) / 2}]
expect keyfilter [dict size [dict filter $d key k1*]] [llength [lsearch -all [dict keys $d] k1*]]

set rec [dict create a 1 b 2 tid $tid]
for {set i 0} {$i < $n} {incr i} {
    dict with rec {
        incr a
        incr b 2
    }
    dict update rec a x tid t {
        set x [expr {$x + 0}]
        expect tid $t $tid
    }
}
expect with [list [dict get $rec a] [dict get $rec b]] [list [expr {1 + $n}] [expr {2 + 2 * $n}]]

set m [dict merge $d [dict create k0 replaced extra $tid]]
expect merge [list [dict size $m] [dict get $m k0] [dict get $d k0]] [list [expr {$n + 1}] replaced 0]
set r [dict remove $m extra k0]
expect remove [dict size $r] [expr {$n - 1}]
expect exists [list [dict exists $m extra] [dict exists $r extra]] {1 0}
format ok
)TCL";

struct Outcome {
    std::string error;  /* empty: every round passed */
};

/* The life of one thread: make an interpreter, load, run, check, clean up. */
void Worker(int tid, int rounds, Barrier *start, Barrier *loaded, Outcome *out)
{
    start->Wait();
    const DictStubs *table = nullptr;
    std::string error;
    Tcl_Interp *interp = embed::NewDictInterp(&table, &error, true);
    loaded->Wait();  /* every thread waits here, loaded or not */
    if (interp == nullptr) {
        out->error = error;
        Tcl_FinalizeThread();
        return;
    }

    Tcl_SetVar2Ex(interp, "tid", nullptr, Tcl_NewIntObj(tid), 0);
    Tcl_SetVar2Ex(interp, "n", nullptr, Tcl_NewIntObj(60 + 7 * tid), 0);
    Tcl_Obj *script = Tcl_NewStringObj(kWorkload, -1);
    Tcl_IncrRefCount(script);
    for (int round = 0; round < rounds && out->error.empty(); round++) {
        if (Tcl_EvalObjEx(interp, script, 0) != TCL_OK) {
            out->error = std::string("round ") + std::to_string(round) + ": "
                         + Tcl_GetVar2(interp, "errorInfo", nullptr, TCL_GLOBAL_ONLY);
        } else if (strcmp(Tcl_GetStringResult(interp), "ok") != 0) {
            out->error = std::string("unexpected result ") + Tcl_GetStringResult(interp);
        }
    }
    /* A table handed out in one thread is the table of every thread. */
    void *clientData = nullptr;
    if (out->error.empty()
        && (Tcl_PkgRequireEx(interp, "dict", DICT_PACKAGE_VERSION, 1, &clientData) == nullptr
            || clientData != table || table != embed::Sym("dictStubs"))) {
        out->error = "package dict handed out another table";
    }
    Tcl_DecrRefCount(script);
    Tcl_DeleteInterp(interp);
    Tcl_FinalizeThread();
}

}  // namespace

int main(int, char **argv)
{
    Tcl_FindExecutable(argv[0]);

    Tcl_Interp *probe = Tcl_CreateInterp();
    const char *threaded = Tcl_GetVar2(probe, "tcl_platform", "threaded", TCL_GLOBAL_ONLY);
    bool isThreaded = threaded != nullptr && strcmp(threaded, "0") != 0;
    Tcl_DeleteInterp(probe);
    if (!isThreaded) {
        /* A host whose entry says it is threaded must be (the harness
         * exports what the entry says). */
        const char *promised = getenv("DICT_HOST_THREADED");
        if (promised != nullptr && strcmp(promised, "1") == 0) {
            printf("threads: FAILED: the host's entry says threaded, its interpreter is not\n");
            return 1;
        }
        printf("threads skipped: the host Tcl is not built for threads\n");
        return 77;
    }

    const char *roundsText = getenv("DICT_THREAD_ROUNDS");
    /* Fewer rounds under valgrind or a sanitizer, which run it far slower. */
    int rounds = (roundsText != nullptr && *roundsText != '\0') ? atoi(roundsText)
                 : embed::UnderInstrumentation()                 ? 10
                                                                 : 100;

    Barrier start(kThreads), loaded(kThreads);
    std::vector<Outcome> outcomes(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back(Worker, t + 1, rounds, &start, &loaded, &outcomes[t]);
    }
    for (std::thread &thread : threads) {
        thread.join();
    }

    int failed = 0;
    for (int t = 0; t < kThreads; t++) {
        if (!outcomes[t].error.empty()) {
            failed++;
            fprintf(stderr, "thread %d: %s\n", t + 1, outcomes[t].error.c_str());
        }
    }
    printf("threads: %d threads, %d rounds each, %d failed\n", kThreads, rounds, failed);
    return failed == 0 ? 0 : 1;
}
