#!/bin/sh
# The library as the archive ships it, read with binutils:
#
#   library.sh exports        exactly the public names (check-exports.sh)
#   library.sh needs          NEEDED libc.so.6 alone, and no symbol version
#                             but glibc's, none newer than the packages'
#                             limit (the tree's DICT_PACKAGE_GLIBC_MAX);
#                             a DLL imports from system DLLs alone; read
#                             here, apart from the packaging's own check
#                             (cmake/packaging/portability.cmake)
#   library.sh stripped       no symbol table or debug sections in the
#                             library, no debug sections in the stub library
#   library.sh no-build-path  no file of either package, nor the libraries
#                             as built, names the source, build or staging
#                             directory, or this machine
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/packages/facts.sh"
. "$top/tests/binary/pe.sh"

u=$tmp/unpacked
unpack "$u" || die "unpack $archive"
l=$u/$pkg/$lib

case ${1:-} in
exports)
    check "$pkg/$lib exports exactly the public names" sh "$top/tests/binary/check-exports.sh" "$l"
    check "as built, before packaging, the same" sh "$top/tests/binary/check-exports.sh" "$DICT_LIBRARY" ;;
needs)
    if is_pe "$l"; then
        dlls=$(pe_dlls "$l" | tr '\n' ' ')
        if [ -n "$dlls" ] && [ -z "$(pe_foreign "$l")" ]; then
            ok "imports from system DLLs alone: $dlls"
        else
            fail "imports from system DLLs alone (imports from: $dlls)"
        fi
        summary
    fi
    limit=$(tree_setting DICT_PACKAGE_GLIBC_MAX)
    [ -n "$limit" ] || die "the tree has no DICT_PACKAGE_GLIBC_MAX"
    needs "$l"
    if [ "$needed" = libc.so.6 ]; then
        ok "NEEDED libc.so.6 alone"
    else
        fail "NEEDED libc.so.6 alone (NEEDED: $needed)"
    fi
    if [ -z "$other" ] && [ -n "$newest" ] &&
       [ "$(printf '%s\n' "$newest" "$limit" | sort -V | tail -n 1)" = "$limit" ]; then
        ok "glibc symbol versions up to GLIBC_$newest, none newer than GLIBC_$limit"
    else
        fail "glibc symbol versions none newer than GLIBC_$limit (newest: GLIBC_$newest; other versions: $other)"
    fi ;;
stripped)
    # The sections of a binary, one a line: readelf's for ELF, objdump's
    # headers for PE (a PE symbol table is no section: objdump -t).
    if is_pe "$l"; then
        sections() { "$objdump" -h "$1" | awk '$1 ~ /^[0-9]+$/ {print $2}'; }
        symbols=$("$objdump" -t "$l" | grep -c '^\[')
    else
        sections() { "$readelf" -S "$1" | grep -o '\.[a-z_.]*'; }
        symbols=0
    fi
    if sections "$l" | grep -q '\.debug_\|\.symtab' || [ "$symbols" != 0 ]; then
        fail "$lib is stripped"; sections "$l" | grep '\.debug_\|\.symtab' | indent
        [ "$symbols" = 0 ] || echo "$symbols symbols" | indent
    else
        ok "$lib is stripped"
    fi
    stub=$u/$pkg/lib/$stublib
    if [ ! -f "$stub" ]; then
        fail "the stub library has no debug sections (no lib/$stublib)"
    elif sections "$stub" | grep -q '\.debug_'; then
        fail "the stub library has no debug sections"
    else
        ok "the stub library has no debug sections"
    fi ;;
no-build-path)
    mkdir -p "$tmp/deb"
    if [ -n "$deb" ]; then
        dpkg-deb -x "$packages/$deb" "$tmp/deb" || die "dpkg-deb -x $deb"
    fi
    names="$DICT_SOURCE_DIR $DICT_TREE _CPack_Packages"
    host=$(uname -n)
    [ ${#host} -ge 6 ] && names="$names $host"
    for s in $names; do
        hits=$(grep -rlF "$s" "$u" "$tmp/deb" "$DICT_LIBRARY" "$DICT_STUB_LIBRARY" 2>/dev/null |
               sed "s|^$tmp/||" | tr '\n' ' ')
        if [ -z "$hits" ]; then
            ok "no file of the packages, nor the built libraries, names $s"
        else
            fail "no file of the packages, nor the built libraries, names $s: $hits"
        fi
    done ;;
*)
    die "library.sh: no check \"${1:-}\" (exports, needs, stripped, no-build-path)" ;;
esac
summary
