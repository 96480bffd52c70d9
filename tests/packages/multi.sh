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
#   multi.sh vfs                  the zip, not unpacked, mounted as a virtual
#                                 file system in the host's shell (Tcl 8.6,
#                                 with Debian's tcl-vfs: vfs::zip::Mount),
#                                 as a starkit holds its packages: that
#                                 directory alone on auto_path, package
#                                 require dict loads the library of the
#                                 host's platform from inside the archive,
#                                 and dict works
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
vfs)
    [ "$DICT_HOST_TCL" = 8.4 ] &&
        skip "Tcl 8.4 has no virtual file system for a zip here: Debian's tcl-vfs is built for Tcl 8.6, and its zip driver inflates members with the zlib command that Tcl has only from 8.6 on; on 8.4 it takes tclvfs and a zlib extension built for 8.4"
    zip=$multi/packages/dict-$DICT_VERSION-multi.zip
    [ -f "$zip" ] || die "the multi-platform zip is not made (fixture multi-archive)"
    platform=$(package_platform "$DICT_HOST_SYSTEM" "$DICT_HOST_ARCH")
    out=$(host_run "if {[catch {package require vfs::zip} m]} {puts \"no vfs::zip: \$m\"; exit}
vfs::zip::Mount {$zip} {$zip}
set auto_path [list {$zip}]
puts [package require dict]
foreach l [info loaded] {if {[lindex \$l 1] eq {Dict}} {puts [lindex \$l 0]}}
set d [dict create a 1 b 2]
dict set d c 3
dict incr d a 5
puts [list [dict get \$d a] [dict size \$d] [lsort [dict keys \$d]] [dict exists \$d b]]" -u TCLLIBPATH)
    case $out in
        "no vfs::zip: "*)
            [ "$(id -u)" = 0 ] && die "$out (tests/deps/packaging.txt lists tcl-vfs)"
            skip "$out: tcl-vfs is not installed, and this user is not root to install it" ;;
    esac
    if [ "$out" = "$DICT_VERSION
$zip/$pkg/$platform/$(package_library "$platform" "$DICT_VERSION")
6 3 {a b c} 1" ]; then
        ok "$DICT_HOST: the zip mounted with vfs::zip, package require dict loads $platform's library from inside it, and dict works"
    else
        fail "$DICT_HOST: the zip mounted with vfs::zip, package require dict loads $platform's library from inside it, and dict works"
        echo "$out" | indent
    fi
    summary ;;
run)
    platform=$(package_platform "$DICT_HOST_SYSTEM" "$DICT_HOST_ARCH")
    TCLLIBPATH=$multi/unpacked
    DICT_LIBRARY=$multi/unpacked/$pkg/$platform/$(basename "$DICT_LIBRARY")
    [ -f "$DICT_LIBRARY" ] || die "the multi-platform directory holds no library for $platform ($DICT_LIBRARY)"
    export TCLLIBPATH DICT_LIBRARY
    # exec runs no EXIT trap: the scratch directory goes first.
    rm -rf "$tmp"
    exec "$@" ;;
*)
    die "multi.sh: no check \"$what\"" ;;
esac
