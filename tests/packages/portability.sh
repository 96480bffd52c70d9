#!/bin/sh
# The packages' promise is kept by refusing: a tree of the same
# configuration whose library needs more of the system must fail to make
# its packages, and the failure must name each excess.  On Linux the
# library needs libm and a glibc 2.30 symbol (gettid, newer than the limit
# of every CPU, riscv64's 2.27 too; linked in from an object of its own);
# on Windows the DLL imports from tcl84.dll (a call that bypasses the stub
# table) and exports a private name, both from an object of its own.
#
#   portability.sh refusal
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/packages/facts.sh"
. "$top/tests/binary/pe.sh"

[ "${1:-}" = refusal ] || die "portability.sh: no check \"${1:-}\" (refusal)"
limit=$(tree_setting DICT_PACKAGE_GLIBC_MAX)
narrow=$tmp/narrow

# The planted excess: OBJECT and LDFLAGS, WHAT it is, and the lines the
# refusal must hold.
case $system in
    Linux)
        printf '#define _GNU_SOURCE\n#include <unistd.h>\nint dict_probe_newer(void) { return (int) gettid(); }\n' >"$tmp/excess.c"
        ldflags_excess="-Wl,--no-as-needed -lm $tmp/excess.o"
        what="needs libm and GLIBC_2.30"
        refusal1="NEEDED libm.so.6 (only libc.so.6 may be)"
        refusal2="gettid needs GLIBC_2.30, newer than GLIBC_$limit" ;;
    Windows)
        cat >"$tmp/excess.c" <<'EOF'
#include <tcl.h>
__declspec(dllexport) int dict_probe_private(void)
{
    int major;
    Tcl_GetVersion(&major, NULL, NULL, NULL);
    return major;
}
EOF
        ldflags_excess="$tmp/excess.o $DICT_HOST_PREFIX/lib/$(. "$DICT_HOST_CONFIG" && echo "$TCL_LIB_FILE")"
        what="imports from tcl84.dll and exports a private name"
        refusal1="imports from tcl84.dll (only KERNEL32.dll and msvcrt.dll may be)"
        refusal2="exports dict_probe_private, which is no public name" ;;
esac
# shellcheck disable=SC2086
$cc -fPIC -O2 -I"$DICT_TREE_TCL_INCLUDE_DIR" -c "$tmp/excess.c" -o "$tmp/excess.o" || die "$cc -c excess.c"

# The tree's own build (tests/harness/tree.sh), with the linker flags that
# CMake takes from LDFLAGS.
if env LDFLAGS="$ldflags_excess" DICT_HOST_CONFIG="$DICT_TREE_TCL_CONFIG" \
       sh "$top/tests/harness/tree.sh" packages "$narrow" "$DICT_TREE_HOST" "$DICT_TREE_VARIANT" \
       "$DICT_HOST_TOOLCHAIN" package >"$tmp/build.out" 2>&1; then
    fail "the package target fails for a library that $what (it made its packages)"
else
    ok "the package target fails for a library that $what"
fi
case $system in
    Linux)
        needs "$narrow/$lib"
        case " $needed " in
            *" libm.so.6 "*) ok "the library so built needs libm.so.6 (NEEDED $needed)" ;;
            *) fail "the library so built needs libm.so.6 (NEEDED: ${needed:-none}; no library?)"; tail -20 "$tmp/build.out" | indent ;;
        esac ;;
    Windows)
        dlls=$(pe_dlls "$narrow/$lib" 2>/dev/null | tr '\n' ' ')
        if echo "$dlls" | grep -qi 'tcl84\.dll' && pe_exports "$narrow/$lib" | grep -qx dict_probe_private; then
            ok "the DLL so built imports from tcl84.dll and exports dict_probe_private (imports from $dlls)"
        else
            fail "the DLL so built imports from tcl84.dll and exports dict_probe_private (imports from: ${dlls:-none}; no DLL?)"
            tail -20 "$tmp/build.out" | indent
        fi ;;
esac
if grep -qF "$refusal1" "$narrow/tree.log" && grep -qF "$refusal2" "$narrow/tree.log"; then
    ok "the refusal names both: $refusal1; $refusal2"
else
    fail "the refusal names both: $refusal1; $refusal2"; tail -20 "$narrow/tree.log" | indent
fi
# shellcheck disable=SC2086
if [ -n "$(for p in $made; do [ -e "$narrow/packages/$p" ] && echo "$p"; done)" ]; then
    fail "no package was made"; ls -l "$narrow/packages" | indent
else
    ok "no package was made"
fi
summary
