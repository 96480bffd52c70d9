/*
 * embed.cpp --
 *
 *	The embedding host shared by the C interface tests, the reliability
 *	programs and the fuzz targets (see embed.h).  Nothing here reports a
 *	failure itself: every function says what went wrong to its caller,
 *	which reports it in its own way (a test failure, an exit status, an
 *	abort that a fuzzer catches).
 */

#include "embed.h"

#ifdef _WIN32
#include "workingSet.h"
#else
#include <dlfcn.h>
#endif
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifndef DICT_DEFAULT_LIBRARY
#define DICT_DEFAULT_LIBRARY ""
#endif

namespace embed {

Tcl_Obj *Str(const std::string &s)
{
    return Tcl_NewStringObj(s.data(), static_cast<int>(s.size()));
}

std::string StringOf(Tcl_Obj *objPtr)
{
    int length;
    const char *bytes = Tcl_GetStringFromObj(objPtr, &length);
    return std::string(bytes, static_cast<size_t>(length));
}

bool SplitList(Tcl_Interp *interp, const std::string &text,
               std::vector<std::string> *elementsPtr, std::string *messagePtr)
{
    Ref copy(Str(text));
    int count;
    Tcl_Obj **elements;
    if (elementsPtr != nullptr) {
        elementsPtr->clear();
    }
    if (Tcl_ListObjGetElements(interp, copy.get(), &count, &elements) != TCL_OK) {
        if (interp != nullptr) {
            if (messagePtr != nullptr) {
                *messagePtr = Tcl_GetStringResult(interp);
            }
            Tcl_ResetResult(interp);
        }
        return false;
    }
    if (elementsPtr != nullptr) {
        for (int i = 0; i < count; i++) {
            elementsPtr->push_back(StringOf(elements[i]));
        }
    }
    return true;
}

const char *LibraryPath()
{
    const char *path = getenv("DICT_LIBRARY");
    return (path != nullptr && *path != '\0') ? path : DICT_DEFAULT_LIBRARY;
}

/*
 * The system's dynamic loader, in the three uses made of it here: a name
 * in an object already loaded, the object that holds an address, and
 * whether a sanitizer runtime is in the process.
 */
#ifdef _WIN32

void *SymIn(const char *file, const char *name, std::string *errorPtr)
{
    /* Finds a loaded module only, and takes no reference to it. */
    HMODULE module = GetModuleHandleA(file);
    if (module == nullptr) {
        if (errorPtr != nullptr) {
            *errorPtr = std::string("not loaded: ") + file + ": error "
                        + std::to_string(GetLastError());
        }
        return nullptr;
    }
    return reinterpret_cast<void *>(GetProcAddress(module, name));
}

std::string ObjectFileOf(const void *address)
{
    HMODULE module;
    char file[MAX_PATH];
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS
                                | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module)) {
        return "";
    }
    DWORD length = GetModuleFileNameA(module, file, sizeof file);
    return (length == 0 || length == sizeof file) ? "" : std::string(file, length);
}

static bool SanitizerRuntimeLoaded()
{
    return false;  /* mingw builds have none */
}

#else

void *SymIn(const char *file, const char *name, std::string *errorPtr)
{
    void *handle = dlopen(file, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        if (errorPtr != nullptr) {
            const char *why = dlerror();
            *errorPtr = std::string("not loaded: ") + file + ": " + (why ? why : "");
        }
        return nullptr;
    }
    void *address = dlsym(handle, name);
    dlclose(handle);  /* drops only the count that RTLD_NOLOAD added */
    return address;
}

std::string ObjectFileOf(const void *address)
{
    Dl_info info;
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return "";
    }
    return info.dli_fname;
}

static bool SanitizerRuntimeLoaded()
{
    return dlsym(RTLD_DEFAULT, "__asan_init") != nullptr
           || dlsym(RTLD_DEFAULT, "__tsan_init") != nullptr;
}

#endif

void *Sym(const char *name, std::string *errorPtr)
{
    std::string error;
    void *address = nullptr;
    if (*LibraryPath() == '\0') {
        error = "DICT_LIBRARY is not set";
    } else if ((address = SymIn(LibraryPath(), name, &error)) == nullptr) {
        error = error.empty() ? std::string(name) + " is not exported" : "library " + error;
    }
    if (address == nullptr && errorPtr != nullptr) {
        *errorPtr = error;
    }
    return address;
}

Tcl_Interp *NewDictInterp(const DictStubs **tablePtr, std::string *errorPtr, bool byPackageIndex)
{
    Tcl_Interp *interp = Tcl_CreateInterp();
    Ref load(Tcl_NewListObj(0, nullptr));
    Tcl_ListObjAppendElement(nullptr, load.get(), Str("load"));
    Tcl_ListObjAppendElement(nullptr, load.get(), Str(LibraryPath()));
    Tcl_ListObjAppendElement(nullptr, load.get(), Str("Dict"));
    void *clientData = nullptr;
    std::string error;
    if (Tcl_Init(interp) != TCL_OK) {
        error = std::string("Tcl_Init: ") + Tcl_GetStringResult(interp);
    } else if (!byPackageIndex && Tcl_EvalObjEx(interp, load.get(), 0) != TCL_OK) {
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

#ifdef _WIN32

long RssKB()
{
    return WorkingSetKB();
}

#else

/*
 * smaps_rollup counts the resident set exactly (the VmRSS line of
 * /proc/self/status may lag by dozens of pages); the status line is the
 * fallback for kernels without it.
 */
long RssKB()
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

#endif

bool UnderInstrumentation()
{
    const char *preload = getenv("LD_PRELOAD");
    if (preload != nullptr
        && (strstr(preload, "vgpreload") != nullptr || strstr(preload, "asan") != nullptr)) {
        return true;
    }
    return SanitizerRuntimeLoaded();
}

}  // namespace embed
