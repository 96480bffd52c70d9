/*
 * workingSet.h --
 *
 *	The resident set of this process in kB as Windows counts it, its
 *	working set; -1 when it cannot be read.  Read into a fixed record, so
 *	the reading allocates nothing that it would count.  For the embedding
 *	host (embed.cpp) and for the script tests' helper (dicttest.cpp),
 *	whose soak has no /proc to read it from there.
 */

#ifndef DICT_TESTS_WORKING_SET_H
#define DICT_TESTS_WORKING_SET_H

#ifdef _WIN32

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <psapi.h>

static inline long WorkingSetKB()
{
    PROCESS_MEMORY_COUNTERS counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        return -1;
    }
    return static_cast<long>(counters.WorkingSetSize / 1024);
}

#endif /* _WIN32 */

#endif /* DICT_TESTS_WORKING_SET_H */
