#!/bin/sh
# The one directory for every platform (cmake/packaging/multi.cmake), made
# from the packages of every platform's tree and used unchanged by every
# host of the matrix:
#
#   multi.sh build HOST=TREE...   the multi-platform archives and one
#                                 SHA256SUMS over every package, from the
#                                 packages trees whose hosts are here; the
#                                 archive holds one directory, its index,
#                                 LICENSE and each platform's library, every
#                                 member dated as the platforms' packages
#                                 (the last commit's date, or
#                                 SOURCE_DATE_EPOCH), and is unpacked for
#                                 the other tests (the fixture
#                                 multi-archive)
#   multi.sh unknown-platform     on a platform it holds no library for,
#                                 package require dict fails naming the
#                                 platform, not with a loader error
#   multi.sh run COMMAND...       runs COMMAND (a script test in the host's
#                                 shell) with the unpacked directory alone
#                                 on TCLLIBPATH, expecting its index to load
#                                 the library of the host's platform
#
# The unpacked directory is DICT_HOSTS_ENV_DIR/../multi/unpacked, in the
# tree that runs the matrix.
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/packages/platform.sh"
. "$top/tests/packages/dates.sh"
what=$1; shift
multi=$(cd "$DICT_HOSTS_ENV_DIR/.." && pwd)/multi
pkg=dict$DICT_VERSION

case $what in
build)
    rm -rf "$multi"
    mkdir -p "$multi"
    dirs="" platforms=""
    for entry in "$@"; do
        host=${entry%%=*} tree=${entry#*=}
        state=$(host_state "$DICT_HOSTS_ENV_DIR/$host.env")
        if [ "$state" != ready ]; then
            say "left out: the packages of $host (host: ${state:-not provided})"; continue
        fi
        dirs="$dirs${dirs:+;}$tree/packages"
        platforms="$platforms $(. "$DICT_HOSTS_ENV_DIR/$host.env" && package_platform "$DICT_HOST_SYSTEM" "$DICT_HOST_ARCH")"
    done
    [ -n "$dirs" ] || die "no packages tree of a host that is here"
    check "cmake -P cmake/packaging/multi.cmake over$platforms" \
        cmake -DVERSION="$DICT_VERSION" -DOUT="$multi/packages" -DPACKAGES="$dirs" \
              -P "$top/cmake/packaging/multi.cmake"
    indent <"$tmp/out"
    check "SHA256SUMS covers every package and they pass sha256sum -c" \
        sh -c "cd '$multi/packages' && [ \"\$(awk '{print \$2}' SHA256SUMS | sort)\" = \"\$(ls | grep -v '^SHA256SUMS\$' | sort)\" ] && sha256sum -c SHA256SUMS"
    # The same members in both archives: one directory with its index,
    # LICENSE, and the library of each platform.
    want=$( { echo "$pkg/LICENSE"; echo "$pkg/pkgIndex.tcl"; echo "$pkg/platform.tcl"
              for p in $platforms; do echo "$pkg/$p/$(package_library "$p" "$DICT_VERSION")"; done; } | sort)
    tgz=$(tar -tzf "$multi/packages/dict-$DICT_VERSION-multi.tar.gz" | sort)
    zip=$(unzip -Z1 "$multi/packages/dict-$DICT_VERSION-multi.zip" | sort)
    if [ "$tgz" = "$want" ] && [ "$zip" = "$want" ]; then
        ok "dict-$DICT_VERSION-multi.tar.gz and .zip hold $pkg/ with its index, LICENSE and the libraries of$platforms"
    else
        fail "the multi-platform archives hold $pkg/ with its index, LICENSE and each platform's library"
        { echo "want:"; echo "$want"; echo "tar.gz:"; echo "$tgz"; echo "zip:"; echo "$zip"; } | indent
    fi
    source_date
    if [ -z "$want" ]; then
        say "not a git checkout and no SOURCE_DATE_EPOCH: the members carry the times of the files, not checked"
    else
        for a in tar.gz zip; do
            times=$(member_times "$multi/packages/dict-$DICT_VERSION-multi.$a")
            if [ "$times" = "$shown" ]; then
                ok "every member of dict-$DICT_VERSION-multi.$a carries $shown ($what)"
            else
                fail "every member of dict-$DICT_VERSION-multi.$a carries $shown ($what); they carry: $(echo "$times" | tr '\n' ' ')"
            fi
        done
    fi
    mkdir -p "$multi/unpacked"
    check "the .zip unpacks for the other tests" unzip -q "$multi/packages/dict-$DICT_VERSION-multi.zip" -d "$multi/unpacked"
    summary ;;
unknown-platform)
    [ -f "$multi/unpacked/$pkg/pkgIndex.tcl" ] || die "the multi-platform directory is not unpacked (fixture multi-archive)"
    out=$(host_run 'set tcl_platform(os) Linux
set tcl_platform(machine) vax
if {[catch {package require dict} message]} {puts $message} else {puts "loaded: [info loaded]"}' \
        TCLLIBPATH="$multi/unpacked")
    case $out in
        "package dict $DICT_VERSION has no library for this platform, linux-vax (Linux vax, word size "*"); it has "*)
            ok "a platform with no library is refused by name: $out" ;;
        *) fail "a platform with no library is refused by name"; echo "$out" | indent ;;
    esac
    summary ;;
run)
    platform=$(package_platform "$DICT_HOST_SYSTEM" "$DICT_HOST_ARCH")
    TCLLIBPATH=$multi/unpacked
    DICT_LIBRARY=$multi/unpacked/$pkg/$platform/$(basename "$DICT_LIBRARY")
    [ -f "$DICT_LIBRARY" ] || die "the multi-platform directory holds no library for $platform ($DICT_LIBRARY)"
    export TCLLIBPATH DICT_LIBRARY
    exec "$@" ;;
*)
    die "multi.sh: no check \"$what\"" ;;
esac
