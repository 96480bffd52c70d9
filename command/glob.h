/*
 * glob.h --
 *
 *	Patterns of `dict keys` and `dict filter`.
 */

#ifndef DICT_COMMAND_GLOB_H
#define DICT_COMMAND_GLOB_H

#include <string.h>

/*
 * True when pattern holds a character that Tcl_StringMatch treats
 * specially; a pattern without one can only match itself, so a hash lookup
 * answers it.
 */
inline bool HasGlobChars(const char *pattern)
{
    return strpbrk(pattern, "*[]]?\\") != nullptr;
}

#endif /* DICT_COMMAND_GLOB_H */
