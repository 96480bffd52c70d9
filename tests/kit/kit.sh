#!/bin/sh
# The installed package and its client stub kit, used the way the author of
# a client extension uses them: the tree installed into a prefix, clients
# of examples/client built against that installation three ways and loaded
# beside the package in the host's shell.
#
#   kit.sh install          (the fixture kit.install) the tree installed
#                           afresh into $DICT_TREE/kit-prefix: layout and
#                           install manifest
#   kit.sh stubslots        the stub library and the example client call
#                           only stub slots of Tcl 8.4; the stub library
#                           defines the kit's two names
#   kit.sh tclsh-finds      the host's shell with TCLLIBPATH=prefix/lib
#                           requires dict from the prefix
#   kit.sh find-package     find_package(dict 8.4) found, dict 9.0 refused
#   kit.sh client-cmake     the client built with find_package(dict),
#   kit.sh client-pkgconfig with pkg-config, and
#   kit.sh client-tea       with dictConfig.sh and the host's tclConfig.sh:
#                           each goes through the table, keeps the kit's
#                           names hidden and passes tests/kit/client.test
#   kit.sh header-order     dict.h before tcl.h compiles cleanly, C and C++
#   kit.sh ported [RUNNER...]  the client written for the 8.5 interface
#                           (tests/kit/ported.c), as a TEA build takes the
#                           kit: compiled in both include orders, C and C++,
#                           through the table and by name, with every
#                           warning an error; built and run with
#                           tests/kit/ported.test beside the package under
#                           RUNNER (the row's sanitizer or memcheck); its
#                           canary, records shorter than the package fills,
#                           caught by the guard bytes after them
#   kit.sh refusals         Dict_InitStubs without a package, with one that
#                           has no table, with a table of the wrong magic
#   kit.sh shell-target     cmake --build TREE --target shell
#   kit.sh default-prefix ROOTHOST  cmake --install with the default
#                           prefix into a fresh copy of the Debian root of
#                           ROOTHOST (this machine's release): the root's
#                           plain shell requires dict from there
#   kit.sh host-prefix      cmake --install into the host's prefix -- a
#                           fresh copy of it at its own path, which this
#                           test alone sees: the host's plain shell
#                           requires dict from there, and once the copy is
#                           let go the prefix is as it was; for a host of a
#                           Debian root, with the default prefix into a copy
#                           of its root, as default-prefix
#
# Nothing of this machine or of a host changes: the copies
# (tests/hosts/roots.sh) are the test's own, and gone when it ends.
#
# The checks of clients and of the kit's files read the fixture's
# installation.  Clients are built with the host's compilers
# (tests/kit/prefix.sh), as tests/kit/clients.sh builds and runs them.
# The host's shell is given its scripts as files (lib.sh's host_run: wine's tclsh
# reads no script from a pipe).
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/kit/prefix.sh"
. "$top/tests/binary/pe.sh"
. "$top/tests/hosts/roots.sh"
cd "$top" || exit 1
check=${1:-}
case $check in install|shell-target|default-prefix|host-prefix|"") ;; *) kit_installed ;; esac
host_compilers
. "$top/tests/kit/clients.sh"

# --- clients ----------------------------------------------------------------

# hidden LIB...: each client library imports no name of ours (every call
# goes through the table) and exports nothing but its init function (the
# kit's names stay hidden).  The names of the host's own stub library are
# left out: 8.4's does not hide them, so every 8.4 extension for ELF
# exports its copy of them.  A DLL (PE) exports what it marks for export.
hidden() {
    tclstubnames=$(nm --defined-only "$(kit_pc --variable=tclstublib dict)" |
        awk 'NF == 3 && $2 ~ /[TDBC]/ {print $3}' | sort -u | tr '\n' ' ')
    for lib in "$@"; do
        name="$(echo "$lib" | sed "s|^$tmp/||"): calls go through the table, kit names stay hidden"
        [ -f "$lib" ] || { fail "$name (no library)"; continue; }
        if is_pe "$lib"; then
            imports=$(pe_imports "$lib" | grep -E 'Dict|dict' || true)
            exports=$(pe_exports "$lib" | tr '\n' ' ')
        else
            imports=$(nm -D --undefined-only "$lib" | grep -E 'Dict|dict' || true)
            exports=$(nm -D --defined-only "$lib" | awk '{print $3}' | grep -v '^_' |
                      while read -r n; do case " $tclstubnames " in *" $n "*) ;; *) echo "$n" ;; esac; done |
                      tr '\n' ' ')
        fi
        if [ -z "$imports" ] && [ "$exports" = "Dictclient_Init " ]; then
            ok "$name"
        else
            fail "$name"; echo "     imports: $imports"; echo "     exports: $exports"
        fi
    done
}

# expect_load NAME PATTERN TCLLIBPATH: package require dictclient fails in
# the host's shell with a message that matches the glob PATTERN.
expect_load() {
    out=$(host_run "if {![catch {package require dictclient} m]} {puts LOADED} else {puts \$m}" \
          TCLLIBPATH="$3")
    case $out in
        $2) ok "$1" ;;
        *) fail "$1"; echo "     got: $out" ;;
    esac
}

# plain_require [SHELL]: what the host's shell (or SHELL), with no
# TCLLIBPATH, says to package require dict: the version, then the library
# loaded.
plain_require() {
    own_shell=$DICT_HOST_TCLSH
    DICT_HOST_TCLSH=${1:-$own_shell}
    host_run 'puts [package require dict]; puts [lindex [info loaded] 0 0]' -u TCLLIBPATH
    DICT_HOST_TCLSH=$own_shell
}

# install_in_root ROOTENV: cmake --install with the default prefix
# (DESTDIR) into a fresh copy of the root of the host of that file; the
# package directory that the install chooses is one that the root's plain
# shell (the test's host's, as the root has it) searches: it requires dict
# from there.
install_in_root() {
    root=$tmp/root
    root_copy "$(root_of "$1")" "$root" || die "a copy of the root of $1"
    shell_in_root "$DICT_HOSTS_ENV_DIR/$DICT_HOST.env" "$root" || die "$DICT_HOST's shell in the root: $root_why"
    DESTDIR=$root cmake --install "$DICT_TREE" >"$tmp/log" 2>&1
    pkgdir=$(sed -n 's/^-- Tcl package directory: //p' "$tmp/log")
    out=$(plain_require "$root_shell")
    name="with the default prefix, into a copy of $(basename "$(root_of "$1")") (Debian $(cat "$root/etc/debian_version"))"
    if [ -n "$pkgdir" ] && [ -f "$root$pkgdir/pkgIndex.tcl" ] && [ "$out" = "$DICT_VERSION
$pkgdir/$kit_libfile" ]; then
        ok "$name: the root's plain shell requires dict $DICT_VERSION from $pkgdir"
    else
        fail "$name: the root's plain shell requires dict $DICT_VERSION from the package directory (${pkgdir:-none})"
        echo "$out" | indent; tail -n 20 "$tmp/log" | indent
    fi
}

case $check in
install)
    rm -rf "$kit_prefix"
    check "cmake --install into $kit_prefix" cmake --install "$DICT_TREE" --prefix "$kit_prefix"
    missing=""
    for f in "lib/dict$DICT_VERSION/$kit_libfile" "lib/dict$DICT_VERSION/pkgIndex.tcl" \
             include/dict.h include/dictVersion.h "lib/$(basename "$DICT_STUB_LIBRARY")" \
             lib/pkgconfig/dict.pc lib/dictConfig.sh \
             lib/cmake/dict/dictConfig.cmake lib/cmake/dict/dictConfigVersion.cmake \
             share/man/mann/dict.n share/man/man3/DictObj.3; do
        [ -f "$kit_prefix/$f" ] || missing="$missing $f"
        grep -qxF "$kit_prefix/$f" "$DICT_TREE/install_manifest.txt" || missing="$missing $f(manifest)"
    done
    if [ -z "$missing" ]; then
        ok "installed layout and manifest"
    else
        fail "installed layout and manifest; missing:$missing"
    fi
    version=$(kit_pc --modversion dict 2>&1)
    if [ "$version" = "$DICT_VERSION" ]; then
        ok "dict.pc gives version $DICT_VERSION"
    else
        fail "dict.pc gives version $DICT_VERSION (got: $version)"
    fi ;;

stubslots)
    stub=$kit_prefix/lib/$(basename "$DICT_STUB_LIBRARY")
    # Its two names, defined: read with nm in a Windows (COFF) archive,
    # where 32-bit names carry a leading underscore; with readelf in an ELF
    # one, since on ppc64 (ELFv1) a function's symbol is its descriptor,
    # which lies in a data section (nm says D, not T); on ppc64el readelf
    # names a function's local entry point before its section.
    if [ "$DICT_HOST_SYSTEM" = Windows ]; then
        check "stub library defines the kit's two names" \
            sh -c "nm '$stub' | grep -q ' [TDB] _\{0,1\}dictStubsPtr\$' && nm '$stub' | grep -q ' T _\{0,1\}Dict_InitStubs\$'"
    else
        check "stub library defines the kit's two names" \
            sh -c "readelf -s -W '$stub' | grep -Eq ' OBJECT +GLOBAL +[A-Z]+ +([[]<localentry>: [0-9]+[]] +)?[0-9]+ dictStubsPtr\$' &&
                   readelf -s -W '$stub' | grep -Eq ' FUNC +GLOBAL +[A-Z]+ +([[]<localentry>: [0-9]+[]] +)?[0-9]+ Dict_InitStubs\$'"
    fi
    # The kit serves Tcl 8.4 hosts too: it and the client call only 8.4 slots.
    # The audit runs the compiler: in the host's shell, unless that is a
    # Windows one (wine's tclsh cannot start Linux programs).
    tclinc=$(kit_pc --variable=tclincludedir dict)
    audit_tclsh=$DICT_HOST_TCLSH
    [ "$DICT_HOST_SYSTEM" = Windows ] && audit_tclsh=$(command -v tclsh8.6 || command -v tclsh)
    # shellcheck disable=SC2086
    check "stub library and example client use only stub slots of Tcl 8.4" \
        "$audit_tclsh" "$top/tests/binary/check-stub-slots.tcl" "$tclinc/tclDecls.h" \
        $cxx -std=c++17 -I"$kit_prefix/include" -isystem "$tclinc" -DUSE_TCL_STUBS -DUSE_DICT_STUBS \
        -- "$top/entry/stubLib.c" "$client_src/dictclient.c"
    tail -n 1 "$tmp/out" | indent ;;

tclsh-finds)
    out=$(host_run 'puts [package require dict]; puts [lindex [info loaded] 0 0]' TCLLIBPATH="$kit_prefix/lib")
    if [ "$out" = "$DICT_VERSION
$kit_library" ]; then
        ok "the host's shell with TCLLIBPATH=prefix/lib requires dict $DICT_VERSION from the prefix"
    else
        fail "the host's shell with TCLLIBPATH=prefix/lib requires dict $DICT_VERSION from the prefix"
        echo "$out" | indent
    fi ;;

find-package)
    mkdir -p "$tmp/findver"
    cat >"$tmp/findver/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(findver C)
find_package(dict 8.4 REQUIRED)
if(NOT dict_VERSION STREQUAL WANT OR NOT TARGET dict::stub OR NOT TARGET dict::headers)
  message(FATAL_ERROR "dict ${dict_VERSION} (${WANT} expected), or its targets missing")
endif()
find_package(dict 9.0 QUIET)
if(dict_FOUND)
  message(FATAL_ERROR "dict 9.0 must not be satisfied by ${dict_VERSION}")
endif()
EOF
    # shellcheck disable=SC2086
    check "find_package(dict 8.4) finds $DICT_VERSION, dict 9.0 refused" \
        cmake -S "$tmp/findver" -B "$tmp/findver/b" -DCMAKE_PREFIX_PATH="$kit_prefix" \
              -DWANT="$DICT_VERSION" $host_toolchain ;;

client-cmake)
    build=$tmp/client-cmake
    # shellcheck disable=SC2086
    check "client built with find_package(dict)" sh -c "
        CFLAGS=-Werror cmake -S '$client_src' -B '$build' -DCMAKE_PREFIX_PATH='$kit_prefix' $host_toolchain &&
        cmake --build '$build' &&
        cmake --install '$build' --prefix '$tmp/clientprefix'"
    hidden "$build/$client_lib" "$tmp/clientprefix/lib/dictclient$client_version/$client_lib"
    beside "$tmp/clientprefix/lib/dictclient$client_version" "$kit_prefix/lib" "$kit_pkgdir" ;;

client-pkgconfig)
    check "client built with pkg-config --cflags --libs dict" pkgconfig_client "$tmp/client-pc" "$kit_prefix/lib/pkgconfig"
    hidden "$tmp/client-pc/$client_lib"
    beside "$tmp/client-pc" "$kit_prefix/lib" "$kit_pkgdir" ;;

client-tea)
    dir=$tmp/client-tea
    check "client built from dictConfig.sh and the host's tclConfig.sh" tea_client "$dir" "$kit_prefix/lib"
    hidden "$dir/$client_lib"
    beside "$dir" "$kit_prefix/lib" "$kit_pkgdir" ;;

ported)
    shift
    runner=$* under=""
    for word in $runner; do
        case $word in *.sh) under="under $(basename "$word" .sh), " ;; esac
    done
    src=$top/tests/kit
    # As TEA takes the kit, with the Tcl headers by -I, not as system headers.
    tea_vars "$kit_prefix/lib"
    flags="-Wall -Wextra -Werror -DUSE_TCL_STUBS $dict_INCLUDE_SPEC $TCL_INCLUDE_SPEC"
    # On a sanitizer's tree the client is instrumented too.
    sanitize=$(sed -n 's/^DICT_SANITIZE:STRING=//p' "$DICT_TREE/CMakeCache.txt")
    [ -n "$sanitize" ] && flags="$flags -fsanitize=$sanitize -fno-omit-frame-pointer"
    # The host's tcl.h declares functions of our names (8.5 and later).
    case $DICT_HOST_TCL in 8.4) own=0 ;; *) own=1 ;; esac

    # compiles WAY ORDER LANG: the client compiled one way, no warning.
    compiles() {
        defs=""
        [ "$1" = table ] && defs=$dict_STUB_DEFS
        [ "$2" = tcl-first ] && defs="$defs -DPORTED_TCL_FIRST"
        compiler=$cc
        [ "$3" = C++ ] && compiler="$cxx -x c++"
        echo "$compiler -c $flags $defs -o '$tmp/ported.o' '$src/ported.c'"
    }
    for lang in C C++; do
        for order in dict-first tcl-first; do
            check "through the table, $order, as $lang: compiles without a warning" \
                sh -c "$(compiles table $order $lang)"
            if [ $order = tcl-first ] && [ $own = 1 ]; then
                # The one order that cannot work: a clear error.
                check "by name, $order, as $lang: refused with dict.h's #error" \
                    sh -c "! $(compiles name $order $lang) >'$tmp/err' 2>&1 &&
                           grep -q 'error.*include dict.h before tcl.h' '$tmp/err'"
            else
                check "by name, $order, as $lang: compiles without a warning" \
                    sh -c "$(compiles name $order $lang)"
            fi
        done
    done

    # built NAME WAY [DEFINE...]: the client built into $tmp/NAME with its
    # package index, through the table (the stub library) or by name (the
    # installed library itself, which the index requires first so that the
    # loader finds it; on Windows with no auto-import, so that every name
    # must come marked for import from the DLL).
    built() {
        dir=$tmp/$1 way=$2
        shift 2
        mkdir -p "$dir"
        if [ "$way" = table ]; then
            link=$dict_STUB_LIB_SPEC defs=$dict_STUB_DEFS first=""
        else
            link=$kit_library defs="" first="package require dict $DICT_VERSION; "
            [ "$DICT_HOST_SYSTEM" = Windows ] && link="$link -Wl,--disable-auto-import"
        fi
        printf '%s\n' "package ifneeded ported 1.0 \"$first[list load [file join \$dir libported$so] Ported]\"" \
            >"$dir/pkgIndex.tcl"
        # shellcheck disable=SC2086
        check "built $(echo "$dir" | sed "s|^$tmp/||"): $way${*:+ $*}" \
            $cc -shared -fPIC $flags $defs "$@" $ldflags -o "$dir/libported$so" \
                "$src/ported.c" "$src/hostRecord.c" $link $TCL_STUB_LIB_SPEC
    }
    # runs NAME WAY: tests/kit/ported.test with that client, under the runner.
    runs() {
        # shellcheck disable=SC2086
        check "ported.test with the client $1 (${under}$2)" \
            env PORTED_DIR="$tmp/$1" PORTED_WAY="$2" DICT_KIT_PACKAGE_DIR="$kit_pkgdir" \
                DICT_LIBRARY="$kit_library" TCLLIBPATH="$kit_prefix/lib $tmp/$1" \
                $runner "$DICT_HOST_TCLSH" "$src/ported.test"
        grep -E '^records:|^ported\.test:.*Total|^---- .*FAILED|^==== ' "$tmp/out" | tr -d '\r' | indent
    }
    built table-dict-first table && runs table-dict-first table
    built table-tcl-first table -DPORTED_TCL_FIRST && runs table-tcl-first table
    if [ $own = 0 ]; then
        built name name && runs name name
    else
        say "by name: not run on Tcl $DICT_HOST_TCL, whose own library exports functions of these names, which a client loaded and linked by name reaches first"
    fi

    # The canary: records of the layout that 8.5's tcl.h gives the name,
    # as such a client had them before dict.h named the package's record.
    if built canary table -DPORTED_SHORT_RECORD; then
        printf '%s\n' 'package require ported' 'puts [catch {ported::find {a 1 b 2} b} m]' 'puts $m' \
            >"$tmp/canary.tcl"
        # shellcheck disable=SC2086
        out=$(env TCLLIBPATH="$kit_prefix/lib $tmp/canary" $runner "$DICT_HOST_TCLSH" "$tmp/canary.tcl" 2>&1 | tr -d '\r')
        if [ "$out" = "1
search record overrun: the guard bytes after it were overwritten" ]; then
            ok "the canary's short records are caught by their guard bytes"
        else
            fail "the canary's short records are caught by their guard bytes"; echo "$out" | indent
        fi
    fi ;;

header-order)
    # dict.h first, then tcl.h, with every warning an error.
    cat >"$tmp/order.c" <<'EOF'
#define USE_TCL_STUBS 1
#include "dict.h"
#include <tcl.h>
int Probe(Tcl_Interp *interp, Tcl_Obj *d) {
    DictSearch s; Tcl_Obj *k, *v; int done, n = 0;
    if (Dict_InitStubs(interp, "8.5", 0) == NULL) return -1;
    if (Tcl_DictObjFirst(interp, d, &s, &k, &v, &done) != TCL_OK) return -1;
    for (; !done; Tcl_DictObjNext(&s, &k, &v, &done)) n++;
    return n;
}
EOF
    pcflags=$(kit_pc --cflags dict)
    check "dict.h before tcl.h compiles cleanly as C" \
        sh -c "$cc -c -Wall -Wextra -Werror $pcflags -o '$tmp/order.o' '$tmp/order.c'"
    check "dict.h before tcl.h compiles cleanly as C++" \
        sh -c "$cxx -x c++ -c -Wall -Wextra -Werror $pcflags -o '$tmp/order.o' '$tmp/order.c'" ;;

refusals)
    client=$tmp/client-pc
    check "client built with pkg-config --cflags --libs dict" pkgconfig_client "$client" "$kit_prefix/lib/pkgconfig"
    expect_load "no dict package: the package mechanism's message" \
        "can't find package dict*" "$client"

    mkdir -p "$tmp/notable/dict"
    echo "package ifneeded dict $DICT_VERSION {package provide dict $DICT_VERSION}" >"$tmp/notable/dict/pkgIndex.tcl"
    expect_load "a dict package without a table" \
        "package \"dict\" $DICT_VERSION has no usable stub table: it provides none" "$tmp/notable $client"

    mkdir -p "$tmp/badmagic"
    cat >"$tmp/badmagic/fake.c" <<'EOF'
#define USE_TCL_STUBS 1
#include <tcl.h>
/* Looks like a stub table but starts with another number. */
static const struct { int magic; const void *hooks; void *slots[11]; } table = {
    0x12345678, NULL, {NULL}
};
int Fakedict_Init(Tcl_Interp *interp) {
    if (Tcl_InitStubs(interp, "8.4", 0) == NULL) return TCL_ERROR;
    return Tcl_PkgProvideEx(interp, "dict", FAKE_VERSION, (ClientData) &table);
}
EOF
    echo "package ifneeded dict $DICT_VERSION [list load [file join \$dir libfakedict$so] Fakedict]" \
        >"$tmp/badmagic/pkgIndex.tcl"
    # shellcheck disable=SC2086
    if $cc -shared -fPIC $ldflags -DFAKE_VERSION="\"$DICT_VERSION\"" $(kit_pc --cflags dict) \
          -o "$tmp/badmagic/libfakedict$so" "$tmp/badmagic/fake.c" "$(kit_pc --variable=tclstublib dict)" \
          >"$tmp/out" 2>&1; then
        expect_load "a table with the wrong magic" \
            "package \"dict\" $DICT_VERSION has no usable stub table: wrong magic number" "$tmp/badmagic $client"
    else
        fail "build the wrong-magic provider"; indent <"$tmp/out"
    fi ;;

shell-target)
    # The target runs the tree's host's shell, a Windows one under wine,
    # where Tcl 8.4's tclsh84.exe reads no pipe on its standard input.
    [ "$DICT_HOST_SYSTEM" = Windows ] &&
        skip "the shell target of a Windows tree: under wine its tclsh84.exe cannot read a pipe on standard input (error reading \"stdin\": no such device), so no input can be given to it here"
    printf '%s\n' 'puts [package present dict]' 'puts [file dirname [lindex [info loaded] 0 0]]' \
        'puts "Tcl [info tclversion]"' \
        'set d [dict create a 1]' \
        'dict set d b {' 'two words}' 'error boom' 'dict get $d b' |
        cmake --build "$DICT_TREE" --target shell 2>"$tmp/shell.err" |
        tr -d '\r' | sed 's|^Z:/|/|' >"$tmp/shell.out"   # a Windows shell's line ends and paths
    if grep -qxF "$DICT_VERSION" "$tmp/shell.out" && grep -qx 'two words' "$tmp/shell.out" &&
       grep -q '^boom' "$tmp/shell.err" && grep -qxF "$DICT_TREE" "$tmp/shell.out" &&
       grep -qxF "Tcl $DICT_HOST_TCL" "$tmp/shell.out"; then
        ok "shell target: the host's shell, the tree's package loaded, multi-line input, errors reported, loop goes on"
    else
        fail "shell target"; indent <"$tmp/shell.out"; indent <"$tmp/shell.err"
    fi ;;

default-prefix)
    rootenv=$DICT_HOSTS_ENV_DIR/${2:?usage: kit.sh default-prefix ROOTHOST}.env
    state=$(host_state "$rootenv")
    [ "$state" = ready ] || skip "the root of $2 is not here (${state:-not provided})"
    root_session "$@"
    install_in_root "$rootenv" ;;

host-prefix)
    root_session "$@"
    hostenv=$DICT_HOSTS_ENV_DIR/$DICT_HOST.env
    if [ -n "$(root_of "$hostenv")" ]; then
        install_in_root "$hostenv"
        summary
    fi
    # In this session the host's prefix is a copy, at its own path: the
    # install and the host's shell use it, and after it is let go the
    # prefix is as it was.
    hp=$DICT_HOST_PREFIX
    find "$hp" | sort >"$tmp/before"
    root_copy "$hp" "$hp" || die "a copy of $hp"
    if cmake --install "$DICT_TREE" --prefix "$hp" >"$tmp/install.log" 2>&1; then
        out=$(plain_require)
        if [ "$out" = "$DICT_VERSION
$hp/lib/dict$DICT_VERSION/$kit_libfile" ]; then
            ok "cmake --install into (a copy of) the host's prefix; its plain shell requires dict $DICT_VERSION from there"
        else
            fail "cmake --install into (a copy of) the host's prefix; its plain shell requires dict $DICT_VERSION from there"
            echo "$out" | indent
        fi
    else
        indent <"$tmp/install.log"; fail "cmake --install into (a copy of) the host's prefix $hp"
    fi
    # A Windows shell's wine server holds the copy until it is gone.
    [ "$DICT_HOST_SYSTEM" = Windows ] && $DICT_HOST_EMULATOR --wait
    root_release "$hp" || die "letting the copy of $hp go"
    find "$hp" | sort >"$tmp/after"
    left=$(plain_require)
    case $left in *"can't find package dict"*) gone=1 ;; *) gone=0 ;; esac
    if [ $gone = 1 ] && cmp -s "$tmp/before" "$tmp/after"; then
        ok "the host's own prefix as before, its plain shell finds no dict"
    else
        fail "the host's own prefix as before, its plain shell finds no dict"
        diff "$tmp/before" "$tmp/after" | indent; echo "$left" | indent
    fi ;;

*)
    die "kit.sh: no check \"$check\"" ;;
esac
summary
