#!/bin/sh
# The archive, unpacked as the README tells (tar -xzf, or unzip, into any
# directory):
#
#   archive.sh top-directory  one top directory, dict<version>/
#   archive.sh layout         below it the files (and links) of `cmake
#                             --install` of the tree, laid out as under a
#                             prefix but for the package directory's, which
#                             are at the top; headers, CMake files and
#                             manual pages are the installed ones, but for
#                             the Tcl that the CMake files name: the
#                             package's (the tree's
#                             DICT_PACKAGE_TCL_INCLUDE_DIR and
#                             _STUB_LIBRARY); a link to DictObj.3 for each
#                             name of its NAME section (on Windows a page
#                             that includes it); the source's licence at
#                             the top
#   archive.sh relocatable    the kit follows the unpacked directory: dict.pc
#                             names it (and the package's Tcl, as layout
#                             tells), dictConfig.sh sets the installed
#                             file's variables to the unpacked files (from
#                             dict_BIN_DIR or dict_PREFIX), and says what to
#                             set when neither is
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/packages/facts.sh"
. "$top/tests/docs/pages.sh"

u=$tmp/unpacked
unpack "$u" || die "unpack $archive"

# install_ref: the tree installed into $tmp/install; sets refpkg, the
# package directory below that prefix, as the install reports it.
install_ref() {
    ref=$tmp/install
    cmake --install "$DICT_TREE" --prefix "$ref" >"$tmp/install.log" 2>&1 ||
        { indent <"$tmp/install.log"; die "cmake --install $DICT_TREE --prefix $ref"; }
    refpkg=$(sed -n 's/^-- Tcl package directory: //p' "$tmp/install.log")
    refpkg=${refpkg#"$ref"/}
    [ -n "$refpkg" ] && [ -f "$ref/$refpkg/pkgIndex.tcl" ] || die "the install names no package directory"
}

case ${1:-} in
top-directory)
    entries=$(members | sed 's|/.*||' | sort -u)
    if [ "$entries" = "$pkg" ]; then
        ok "$archive: one top directory, $pkg/"
    else
        fail "$archive: one top directory, $pkg/"; echo "$entries" | indent
    fi
    if [ -f "$u/$pkg/$lib" ] && [ -f "$u/$pkg/pkgIndex.tcl" ]; then
        ok "$pkg/ holds $lib and pkgIndex.tcl at its top"
    else
        fail "$pkg/ holds $lib and pkgIndex.tcl at its top"; ls "$u/$pkg" | indent
    fi ;;
layout)
    install_ref
    { (cd "$ref" && find . ! -type d | sed 's|^\./||' | sed "s|^$refpkg/|TOP/|")
      [ -f "$DICT_SOURCE_DIR/LICENSE" ] && echo TOP/LICENSE; } | sort >"$tmp/ref.list"
    (cd "$u/$pkg" && find . ! -type d | sed 's|^\./||' | sed 's|^\([^/]*\)$|TOP/\1|' | sort) >"$tmp/tgz.list"
    if [ -s "$tmp/ref.list" ] && cmp -s "$tmp/ref.list" "$tmp/tgz.list"; then
        ok "$(wc -l <"$tmp/tgz.list" | tr -d ' ') files, laid out as cmake --install lays them out"
    else
        fail "laid out as cmake --install lays them out"
        diff "$tmp/ref.list" "$tmp/tgz.list" | indent
    fi
    # The kit's path files are relocated (relocatable), the binaries
    # stripped; the rest is what the install has.
    differ=""
    same=0
    pkg_tcl_inc=$(tree_setting DICT_PACKAGE_TCL_INCLUDE_DIR)
    pkg_tcl_stub=$(tree_setting DICT_PACKAGE_TCL_STUB_LIBRARY)
    [ -n "$pkg_tcl_inc" ] && [ -n "$pkg_tcl_stub" ] || die "the tree names no Tcl for its packages' kit"
    while read -r f; do
        case $f in TOP/*|*.pc|*.sh|*.a) continue ;; esac
        # The zip's CMake file names its Tcl from where it is unpacked.
        case $archive:$f in *.zip:*/dictConfig.cmake) continue ;; esac
        sed -e "s|$DICT_TREE_TCL_STUB_LIBRARY|$pkg_tcl_stub|g" -e "s|$DICT_TREE_TCL_INCLUDE_DIR|$pkg_tcl_inc|g" \
            "$ref/$f" >"$tmp/installed" 2>/dev/null
        if cmp -s "$tmp/installed" "$u/$pkg/$f"; then same=$((same + 1)); else differ="$differ $f"; fi
    done <"$tmp/ref.list"
    if [ -z "$differ" ] && [ $same -gt 0 ]; then
        ok "headers, CMake files, manual pages ($same files) are the installed ones"
    else
        fail "files that differ from the install:${differ:- (none compared)}"
    fi
    case $archive in *.zip) form=so ;; *) form=symlink ;; esac
    page_links "$u/$pkg/share/man/man3" "" $form
    if [ "$links" -gt 0 ] && [ -z "$bad" ]; then
        ok "share/man/man3: a link to DictObj.3 ($form) for each of the $links other names of its NAME section"
    else
        fail "share/man/man3: a link to DictObj.3 ($form) for each other name of its NAME section (not:$bad)"
    fi
    if [ ! -f "$DICT_SOURCE_DIR/LICENSE" ]; then
        say "the source has no LICENSE: none in the archive, as laid out above"
    elif cmp -s "$DICT_SOURCE_DIR/LICENSE" "$u/$pkg/LICENSE"; then
        ok "$pkg/LICENSE is the source's licence"
    else
        fail "$pkg/LICENSE is the source's licence"
    fi ;;
relocatable)
    install_ref
    pc="env PKG_CONFIG_PATH=$u/$pkg/lib/pkgconfig pkg-config"
    real() { (cd "$1" 2>/dev/null && pwd -P); }
    pcdir=$(real "$($pc --variable=tclpkgdir dict)")
    pcinc=$(real "$($pc --variable=includedir dict)")
    if [ -n "$pcdir" ] && [ "$pcdir" = "$(real "$u/$pkg")" ] && [ -f "$pcinc/dict.h" ] &&
       [ "$($pc --modversion dict)" = "$version" ]; then
        ok "dict.pc: version $version, tclpkgdir and includedir in the unpacked directory"
    else
        fail "dict.pc: version $version, tclpkgdir and includedir in the unpacked directory"
        echo "tclpkgdir $pcdir, includedir $pcinc" | indent
    fi
    # (The zip's names its Tcl from where it is unpacked.)
    case $archive in
        *.tar.gz)
            pctcl="$($pc --variable=tclincludedir dict) $($pc --variable=tclstublib dict)"
            if [ "$pctcl" = "$(tree_setting DICT_PACKAGE_TCL_INCLUDE_DIR) $(tree_setting DICT_PACKAGE_TCL_STUB_LIBRARY)" ]; then
                ok "dict.pc names the Tcl of the package's system: $pctcl"
            else
                fail "dict.pc names the Tcl of the package's system (the tree's DICT_PACKAGE_TCL_*): $pctcl"
            fi ;;
    esac

    # shconfig VAR=VALUE: the kit's paths after sourcing dictConfig.sh with
    # VAR set name files that are there.
    shconfig() {
        (eval "$1"; . "$u/$pkg/lib/dictConfig.sh" 2>"$tmp/sh.err" &&
         [ -f "${dict_INCLUDE_SPEC#-I}/dict.h" ] && [ -f "$dict_STUB_LIB_PATH" ] &&
         [ "$(real "$dict_PACKAGE_DIR")" = "$(real "$u/$pkg")" ] && [ -f "$dict_PACKAGE_DIR/pkgIndex.tcl" ] && [ ! -s "$tmp/sh.err" ])
    }
    installed_vars=$(grep -o '^dict_[A-Za-z_]*=' "$ref/lib/dictConfig.sh" | sort)
    archive_vars=$(grep -o '^dict_[A-Za-z_]*=' "$u/$pkg/lib/dictConfig.sh" | sort)
    if shconfig "dict_BIN_DIR=$u/$pkg/lib" && shconfig "dict_PREFIX=$u/$pkg" &&
       [ -n "$installed_vars" ] && [ "$installed_vars" = "$archive_vars" ]; then
        ok "dictConfig.sh sets the installed file's variables, to the unpacked files (dict_BIN_DIR or dict_PREFIX)"
    else
        fail "dictConfig.sh sets the installed file's variables, to the unpacked files (dict_BIN_DIR or dict_PREFIX)"
        indent <"$tmp/sh.err"; echo "installed: $installed_vars" | indent; echo "archive: $archive_vars" | indent
    fi
    (. "$u/$pkg/lib/dictConfig.sh") 2>"$tmp/sh.err"
    if grep -q 'set dict_PREFIX' "$tmp/sh.err"; then
        ok "dictConfig.sh says what to set when neither is"
    else
        fail "dictConfig.sh says what to set when neither is"; indent <"$tmp/sh.err"
    fi ;;
*)
    die "archive.sh: no check \"${1:-}\" (top-directory, layout, relocatable)" ;;
esac
summary
