#!/bin/sh
# The packages are reproducible:
#
#   reproducible.sh rebuild  a second tree of the same configuration at
#                            another path ($tmp), given the time the first
#                            packages carry, builds the same library and
#                            stub library and the same packages, byte for
#                            byte (or, on a file system that lists the
#                            staging directory in another order, the same
#                            members with the same times and contents)
#   reproducible.sh dates    every member of both packages carries the last
#                            commit's date, or SOURCE_DATE_EPOCH when it is
#                            set; packaging the tree again with
#                            SOURCE_DATE_EPOCH=946684800 dates every member
#                            and the changelog entry 2000-01-01
#
# On Windows the one package is the zip (tests/packages/dates.sh reads the
# times of every kind of package).
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/packages/facts.sh"
. "$top/tests/packages/dates.sh"
epoch=$(date -u -d "$(member_times "$packages/$archive") UTC" +%s 2>/dev/null)

case ${1:-} in
rebuild)
    [ -n "$epoch" ] || die "the members of $archive carry more than one time: $(member_times "$packages/$archive" | tr '\n' ' ')"
    again=$tmp/again
    if ! env SOURCE_DATE_EPOCH="$epoch" DICT_HOST_CONFIG="$DICT_TREE_TCL_CONFIG" \
             sh "$top/tests/harness/tree.sh" packages "$again" "$DICT_TREE_HOST" "$DICT_TREE_VARIANT" \
             "$DICT_HOST_TOOLCHAIN" package >"$tmp/build.out" 2>&1; then
        indent <"$tmp/build.out"; die "a second build at $again"
    fi
    # Sources changed since the tree was built (others at work in the
    # checkout) make different libraries: say so when it happened.
    changed=$(cd "$DICT_SOURCE_DIR" && find value command entry include cmake CMakeLists.txt -type f -newer "$DICT_LIBRARY" 2>/dev/null | head -3 | tr '\n' ' ')
    changed=${changed:+ (sources changed after the tree was built, so the builds had different sources: $changed)}
    for f in "$DICT_LIBRARY" "$DICT_STUB_LIBRARY"; do
        if cmp -s "$f" "$again/${f#"$DICT_TREE"/}"; then
            ok "$(basename "$f") of two builds at different paths is the same, byte for byte"
        else
            fail "$(basename "$f") of two builds at different paths is the same, byte for byte$changed"
        fi
    done
    # same_package A B: how A and B are the same, or fails.
    same_package() {
        cmp -s "$1" "$2" && { echo "byte for byte"; return 0; }
        rm -rf "$tmp/cmpA" "$tmp/cmpB"; mkdir -p "$tmp/cmpA" "$tmp/cmpB"
        case $1 in
            *.deb)
                dpkg-deb -R "$1" "$tmp/cmpA" && dpkg-deb -R "$2" "$tmp/cmpB" || return 1
                lsA=$(dpkg-deb -c "$1" | sort); lsB=$(dpkg-deb -c "$2" | sort) ;;
            *.zip)
                unzip -q "$1" -d "$tmp/cmpA" && unzip -q "$2" -d "$tmp/cmpB" || return 1
                lsA=$(TZ=UTC unzip -Z -T "$1" | grep '^[-d]' | sort); lsB=$(TZ=UTC unzip -Z -T "$2" | grep '^[-d]' | sort) ;;
            *)
                tar -xzf "$1" -C "$tmp/cmpA" && tar -xzf "$2" -C "$tmp/cmpB" || return 1
                lsA=$(tar -tvzf "$1" | sort); lsB=$(tar -tvzf "$2" | sort) ;;
        esac
        [ "$lsA" = "$lsB" ] && diff -r "$tmp/cmpA" "$tmp/cmpB" >/dev/null && echo "the same members in another order"
    }
    for p in $made; do
        if how=$(same_package "$packages/$p" "$again/packages/$p"); then
            ok "$p of both builds: $how"
        else
            fail "$p of both builds is the same$changed"
        fi
    done ;;
dates)
    source_date
    [ -n "$want" ] ||
        say "not a git checkout and no SOURCE_DATE_EPOCH: the packages carry the times of the files, not checked"
    [ -n "$want" ] && for p in $made; do
        times=$(member_times "$packages/$p")
        if [ "$times" = "$shown" ]; then
            ok "every member of $p carries $shown ($what)"
        else
            late=""
            [ "$want" -gt "$(stat -c %Y "$packages/$p")" ] && late=" (a commit came after the packages were made: run again)"
            fail "every member of $p carries $shown ($what); they carry: $(echo "$times" | tr '\n' ' ')$late"
        fi
    done

    sde=$tmp/sde
    if SOURCE_DATE_EPOCH=946684800 cpack --config "$DICT_TREE/CPackConfig.cmake" -B "$sde" >"$tmp/cpack.log" 2>&1; then
        times=""
        for p in $made; do times="$times$p: $(member_times "$sde/packages/$p" | tr '\n' ' ')
"; done
        if [ -z "$(echo "$times" | grep -v ': 2000-01-01 00:00:00 $' | sed '/^$/d')" ]; then
            ok "SOURCE_DATE_EPOCH=946684800: every member of $made dated 2000-01-01 00:00:00"
        else
            fail "SOURCE_DATE_EPOCH=946684800: every member of $made dated 2000-01-01 00:00:00"
            echo "$times" | indent
        fi
        if [ -n "$deb" ]; then
            cl=$(dpkg-deb --fsys-tarfile "$sde/packages/$deb" | tar -xO ./usr/share/doc/$debname/changelog.gz | gzip -dc | tail -n 1)
            case $cl in
                " -- "*"  Sat, 01 Jan 2000 00:00:00 +0000") ok "and the changelog entry ($cl)" ;;
                *) fail "and the changelog entry: $cl" ;;
            esac
        fi
    else
        indent <"$tmp/cpack.log"; fail "cpack with SOURCE_DATE_EPOCH=946684800"
    fi ;;
*)
    die "reproducible.sh: no check \"${1:-}\" (rebuild, dates)" ;;
esac
summary
