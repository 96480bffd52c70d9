#!/bin/sh
# The packages' promise is kept by refusing: a tree of the same
# configuration whose library needs libm and a glibc 2.26 symbol
# (reallocarray, linked in from an object of its own) must fail to make its
# packages, and the failure must name both excesses.
#
#   portability.sh refusal
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/packages/facts.sh"

[ "${1:-}" = refusal ] || die "portability.sh: no check \"${1:-}\" (refusal)"
limit=$(tree_setting DICT_PACKAGE_GLIBC_MAX)
narrow=$tmp/narrow

printf '#include <stdlib.h>\nvoid *dict_probe_newer(void *p, size_t n) { return reallocarray(p, n, 2); }\n' >"$tmp/newer.c"
# shellcheck disable=SC2086
$cc -fPIC -O2 -c "$tmp/newer.c" -o "$tmp/newer.o" || die "$cc -c newer.c"

# The tree's own build (tests/harness/tree.sh), with the linker flags that
# CMake takes from LDFLAGS.
if env LDFLAGS="-Wl,--no-as-needed -lm $tmp/newer.o" DICT_HOST_CONFIG="$DICT_TREE_TCL_CONFIG" \
       sh "$top/tests/harness/tree.sh" packages "$narrow" "$DICT_TREE_HOST" "$DICT_TREE_VARIANT" \
       "$DICT_HOST_TOOLCHAIN" package >"$tmp/build.out" 2>&1; then
    fail "the package target fails for a library that needs libm and GLIBC_2.26 (it made its packages)"
else
    ok "the package target fails for a library that needs libm and GLIBC_2.26"
fi
needs "$narrow/$lib"
case " $needed " in
    *" libm.so.6 "*) ok "the library so built needs libm.so.6 (NEEDED $needed)" ;;
    *) fail "the library so built needs libm.so.6 (NEEDED: ${needed:-none}; no library?)"; tail -20 "$tmp/build.out" | indent ;;
esac
if grep -q 'NEEDED libm.so.6 (only libc.so.6 may be)' "$narrow/tree.log" &&
   grep -q "reallocarray needs GLIBC_2.26, newer than GLIBC_$limit" "$narrow/tree.log"; then
    ok "the refusal names libm.so.6 and reallocarray's GLIBC_2.26"
else
    fail "the refusal names libm.so.6 and reallocarray's GLIBC_2.26"; tail -20 "$narrow/tree.log" | indent
fi
if [ ! -e "$narrow/packages/$archive" ] && [ ! -e "$narrow/packages/$deb" ]; then
    ok "no package was made"
else
    fail "no package was made"; ls -l "$narrow/packages" | indent
fi
summary
