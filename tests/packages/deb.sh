#!/bin/sh
# The Debian package, read without installing it:
#
#   deb.sh metadata   package tcl-dict, the version, the tree's
#                     architecture, a Depends line that is what the
#                     library needs (the newest glibc version of its
#                     symbols) and libtcl8.6, a maintainer, a description;
#                     the maintainer is the tree's DICT_PACKAGE_MAINTAINER,
#                     by default the holders of LICENSE's copyright, and
#                     packaging with another names that one in the field
#                     and the changelog
#   deb.sh contents   the archive's library and its pkgIndex.tcl in
#                     /usr/lib/tcltk/<triplet>/dict<version>/, a directory
#                     that the row's stock shell searches; the copyright
#                     file, machine-readable, grants LICENSE's terms; the
#                     manual pages compressed, with a link to DictObj.3.gz
#                     for each name of its NAME section
#   deb.sh lintian    lintian reports no error (warnings are shown)
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/packages/facts.sh"
. "$top/tests/docs/pages.sh"

u=$tmp/unpacked
unpack "$u" || die "tar -xzf $archive"
d=$packages/$deb
field() { dpkg-deb -f "$d" "$1"; }

case ${1:-} in
metadata)
    needs "$u/$pkg/$lib"
    if [ "$(field Package)" = $debname ] && [ "$(field Version)" = "$version" ] &&
       [ "$(field Architecture)" = "$arch" ]; then
        ok "$deb: $debname $version $arch"
    else
        fail "$deb: $debname $version $arch"; dpkg-deb -f "$d" | indent
    fi
    if [ -n "$newest" ] && [ "$(field Depends)" = "libc6 (>= $newest), libtcl8.6" ]; then
        ok "Depends: $(field Depends)"
    else
        fail "Depends: libc6 (>= $newest), libtcl8.6 (it has: $(field Depends))"
    fi
    lines=$(field Description | wc -l)
    if [ "$lines" -ge 3 ] && field Maintainer | grep -q '^[^<>]* <[^<>@ ]*@[^<>@ ]*>$'; then
        ok "a description of $lines lines, a maintainer ($(field Maintainer))"
    else
        fail "a description of 3 lines or more, a maintainer"; dpkg-deb -f "$d" | indent
    fi
    maintainer=$(tree_setting DICT_PACKAGE_MAINTAINER)
    holders=$(sed -n 's/^Copyright (c) [0-9]*, \(.*\)$/\1/p' "$top/LICENSE")
    got=$(field Maintainer)
    if [ -n "$maintainer" ]; then
        expected="the tree's DICT_PACKAGE_MAINTAINER" right=$([ "$got" = "$maintainer" ] && echo yes)
    else
        expected="the holders of LICENSE's copyright, $holders"
        right=$(echo "$got" | grep -ix "$holders <[^<>@ ]*@[^<>@ ]*>")
    fi
    if [ -n "$holders" ] && [ -n "$right" ]; then
        ok "the maintainer is $expected: $got"
    else
        fail "the maintainer is $expected: $got"
    fi
    other="A Packager <packager@example.org>"
    if cpack --config "$DICT_TREE/CPackConfig.cmake" -G DEB -B "$tmp/other" -D "CPACK_DICT_MAINTAINER=$other" \
            >"$tmp/cpack.log" 2>&1; then
        od=$tmp/other/packages/$deb
        cl=$(dpkg-deb --fsys-tarfile "$od" | tar -xO ./usr/share/doc/$debname/changelog.gz | gzip -dc | tail -n 1)
        if [ "$(dpkg-deb -f "$od" Maintainer)" = "$other" ] && case $cl in " -- $other  "*) true ;; *) false ;; esac; then
            ok "packaged with another maintainer, the field and the changelog name that one"
        else
            fail "packaged with another maintainer ($other), the field and the changelog name that one"
            echo "Maintainer: $(dpkg-deb -f "$od" Maintainer)" | indent; echo "changelog: $cl" | indent
        fi
    else
        indent <"$tmp/cpack.log"; fail "cpack -D CPACK_DICT_MAINTAINER=\"$other\""
    fi ;;
contents)
    dpkg-deb -x "$d" "$tmp/deb" || die "dpkg-deb -x $deb"
    if cmp -s "$tmp/deb$debpkg/$lib" "$u/$pkg/$lib" && [ -f "$tmp/deb$debpkg/pkgIndex.tcl" ]; then
        ok "the archive's library, and pkgIndex.tcl, in $debpkg"
    else
        fail "the archive's library, and pkgIndex.tcl, in $debpkg"; dpkg-deb -c "$d" | indent
    fi
    dirs=$(host_run 'foreach d $auto_path {puts $d}' -u TCLLIBPATH)
    if echo "$dirs" | grep -qxF "$(dirname "$debpkg")"; then
        ok "$(dirname "$debpkg") is on the auto_path of a stock $DICT_HOST shell"
    else
        fail "$(dirname "$debpkg") is on the auto_path of a stock $DICT_HOST shell"
        echo "$dirs" | indent
    fi
    # Debian's copyright format: the licence by its short name, its holders
    # and its terms those of LICENSE (the License paragraph is indented,
    # an empty line written " .").
    c=$tmp/deb/usr/share/doc/$debname/copyright
    holders=$(sed -n 's/^Copyright (c) \([0-9]*\), \(.*\)$/\1 \2/p' "$top/LICENSE")
    terms=$(sed -n '/^License: BSD-2-Clause$/,$p' "$c" | tail -n +2 | sed '1{/^$/d}' | tail -n +1)
    license=$(sed '1,/^Copyright (c)/d' "$top/LICENSE" | sed '1{/^$/d}' | sed 's/^$/./; s/^/ /')
    if head -n 1 "$c" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
       grep -qx "Copyright: $holders" "$c" && [ "$(grep -c '^License: BSD-2-Clause$' "$c")" = 2 ] &&
       [ -n "$license" ] && [ "$(echo "$terms" | tail -n "$(echo "$license" | wc -l)")" = "$license" ]; then
        ok "the copyright file grants the BSD 2-Clause licence of LICENSE, machine-readable ($holders)"
    else
        fail "the copyright file grants the BSD 2-Clause licence of LICENSE, machine-readable"; indent <"$c"
    fi
    man3=$tmp/deb/usr/share/man/man3
    page_links "$man3" .gz symlink
    compressed=$(find "$tmp/deb/usr/share/man" -type f ! -name '*.gz')
    if [ "$links" -gt 0 ] && [ -z "$bad" ] && [ -f "$man3/DictObj.3.gz" ] && [ -z "$compressed" ]; then
        ok "manual pages compressed, and a link to DictObj.3.gz for each of the $links other names of its NAME section"
    else
        fail "manual pages compressed, and a link to DictObj.3.gz for each other name of its NAME section (not:$bad; uncompressed: $compressed)"
        dpkg-deb -c "$d" | grep share/man | indent
    fi ;;
lintian)
    if ! command -v lintian >/dev/null 2>&1; then
        [ "$(id -u)" = 0 ] && die "lintian is not installed (tests/deps/packaging.txt lists it)"
        skip "lintian is not installed, and this user is not root to install it"
    fi
    # Its scratch files in ours: lintian leaves its ELF index (mldbm-elf-*)
    # in TMPDIR.
    if TMPDIR=$tmp lintian --fail-on error "$d" >"$tmp/lintian" 2>&1; then
        ok "lintian reports no error ($(grep -c '^W: ' "$tmp/lintian") warnings)"
    else
        fail "lintian reports no error"
    fi
    grep -E '^[EW]: ' "$tmp/lintian" | sort -u | indent ;;
*)
    die "deb.sh: no check \"${1:-}\" (metadata, contents, lintian)" ;;
esac
summary
