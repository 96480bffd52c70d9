/*
 * embed.h --
 *
 *	The embedding host shared by the reliability programs (leak soak,
 *	threads) and the fuzz targets.  Each program links the host's Tcl
 *	library, makes interpreters of its own and loads package "dict" into
 *	them from the build tree, then reaches the package only as a compiled
 *	client would: through the DictStubs table that `package require`
 *	hands out, and through dlsym for the exported names without a slot.
 *	No program links against the library.
 *
 *	The library is found through the environment variable DICT_LIBRARY,
 *	else through the path compiled in as DICT_DEFAULT_LIBRARY.
 */

#ifndef DICT_TESTS_RELIABILITY_EMBED_H
#define DICT_TESTS_RELIABILITY_EMBED_H

#include "dict.h"  /* first: parks the host's same-named declarations */

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

/*
 * The host exports functions of the same names as the package's; none may
 * be called by name from here by mistake.
 */
#pragma GCC poison Tcl_NewDictObj Tcl_DbNewDictObj Tcl_DictObjPut \
    Tcl_DictObjGet Tcl_DictObjRemove Tcl_DictObjSize Tcl_DictObjFirst \
    Tcl_DictObjNext Tcl_DictObjDone Tcl_DictObjPutKeyList \
    Tcl_DictObjRemoveKeyList TclTraceDictPath Tcl_DictObjCmd Dict_Init \
    dictStubs tclDictType

#ifndef DICT_DEFAULT_LIBRARY
#define DICT_DEFAULT_LIBRARY ""
#endif

namespace embed {

typedef Tcl_Obj *TraceFn(Tcl_Interp *, Tcl_Obj *, int, Tcl_Obj *const *, int);
typedef int InitFn(Tcl_Interp *);

/* The path of the library under test. */
inline const char *LibraryPath()
{
    const char *path = getenv("DICT_LIBRARY");
    return (path != nullptr && *path != '\0') ? path : DICT_DEFAULT_LIBRARY;
}

/*
 * An exported name of the loaded library, or NULL.  The library must have
 * been loaded already (by NewDictInterp); it is not loaded here.
 */
inline void *Sym(const char *name)
{
    void *handle = dlopen(LibraryPath(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        return nullptr;
    }
    void *address = dlsym(handle, name);
    dlclose(handle);  /* drops only the count that RTLD_NOLOAD added */
    return address;
}

/*
 * A new interpreter of the host (Tcl_CreateInterp, Tcl_Init) with package
 * "dict" loaded from LibraryPath() and required; with byPackageIndex it is
 * only required, and found through auto_path (TCLLIBPATH) and pkgIndex.tcl
 * as any script would find it.  Stores the package's
 * table in *tablePtr.  Makes sure that the `dict` command is the package's.
 * Returns NULL, with a message in *errorPtr, on any failure; the
 * interpreter is deleted then.  Tcl_FindExecutable must have run.
 */
inline Tcl_Interp *NewDictInterp(const DictStubs **tablePtr, std::string *errorPtr,
                                 bool byPackageIndex = false)
{
    Tcl_Interp *interp = Tcl_CreateInterp();
    Tcl_Obj *load = Tcl_NewListObj(0, nullptr);
    Tcl_IncrRefCount(load);
    Tcl_ListObjAppendElement(nullptr, load, Tcl_NewStringObj("load", -1));
    Tcl_ListObjAppendElement(nullptr, load, Tcl_NewStringObj(LibraryPath(), -1));
    Tcl_ListObjAppendElement(nullptr, load, Tcl_NewStringObj("Dict", -1));
    void *clientData = nullptr;
    std::string error;
    if (Tcl_Init(interp) != TCL_OK) {
        error = std::string("Tcl_Init: ") + Tcl_GetStringResult(interp);
    } else if (!byPackageIndex && Tcl_EvalObjEx(interp, load, 0) != TCL_OK) {
        error = std::string("load: ") + Tcl_GetStringResult(interp);
    } else if (Tcl_PkgRequireEx(interp, DICT_PACKAGE_NAME, DICT_PACKAGE_VERSION, 1,
                                &clientData) == nullptr) {
        error = std::string("package require: ") + Tcl_GetStringResult(interp);
    } else if (clientData == nullptr
               || static_cast<const DictStubs *>(clientData)->magic
                      != static_cast<int>(TCL_STUB_MAGIC)) {
        error = "package dict handed out no table";
    } else {
        Tcl_CmdInfo info;
        if (!Tcl_GetCommandInfo(interp, "dict", &info)
            || reinterpret_cast<void *>(info.objProc) != Sym("Tcl_DictObjCmd")) {
            error = "the dict command is not the package's";
        }
    }
    Tcl_DecrRefCount(load);
    if (!error.empty()) {
        if (errorPtr != nullptr) {
            *errorPtr = error;
        }
        Tcl_DeleteInterp(interp);
        return nullptr;
    }
    *tablePtr = static_cast<const DictStubs *>(clientData);
    return interp;
}

/*
 * The resident set of this process in kB, or -1.  smaps_rollup counts it
 * exactly (the VmRSS line of /proc/self/status may lag by dozens of
 * pages).  Reads into a fixed buffer, so the reading itself allocates
 * nothing that would be counted.
 */
inline long RssKB()
{
    static const struct {
        const char *file;
        const char *field;
    } sources[] = {
        {"/proc/self/smaps_rollup", "Rss:"},
        {"/proc/self/status", "VmRSS:"},
    };
    for (const auto &source : sources) {
        FILE *f = fopen(source.file, "r");
        if (f == nullptr) {
            continue;
        }
        char line[256];
        long kb = -1;
        while (fgets(line, sizeof line, f) != nullptr) {
            if (strncmp(line, source.field, strlen(source.field)) == 0) {
                kb = strtol(line + strlen(source.field), nullptr, 10);
                break;
            }
        }
        fclose(f);
        if (kb >= 0) {
            return kb;
        }
    }
    return -1;
}

/* True when the process runs under valgrind or a sanitizer runtime. */
inline bool UnderInstrumentation()
{
    const char *preload = getenv("LD_PRELOAD");
    if (preload != nullptr
        && (strstr(preload, "vgpreload") != nullptr || strstr(preload, "asan") != nullptr)) {
        return true;
    }
    return dlsym(RTLD_DEFAULT, "__asan_init") != nullptr
           || dlsym(RTLD_DEFAULT, "__tsan_init") != nullptr;
}

}  // namespace embed

#endif /* DICT_TESTS_RELIABILITY_EMBED_H */
