#!/bin/sh
# Stage: the installed package and its client stub kit.
#
#  1. builds the library (build-client-kit/), installs it into a temporary
#     prefix and checks the layout, the install manifest, that the kit
#     calls only stub slots of Tcl 8.4, and the default
#     layout (a DESTDIR install with the default prefix puts the package in
#     a directory on a stock tclsh's auto_path);
#  2. a stock tclsh with only TCLLIBPATH=<prefix>/lib finds package dict;
#  3. find_package(dict) honours versions; builds examples/client three
#     ways against the installed kit: CMake (find_package), pkg-config,
#     and dictConfig.sh; checks the binary goes through the table (no
#     Tcl_*Dict* symbol imported, no stub-kit symbol exported);
#  4. runs 60-client-kit.tcl against each build: client and package loaded
#     side by side in one stock tclsh;
#  5. Dict_InitStubs failures: no package, a package without a table, a
#     table with the wrong magic;
#  6. the `shell` target.
# Exits non-zero on any failure.
#
# Another host: TCL_CONFIG_SH names its tclConfig.sh and TCLSH its shell
# (the Tcl 8.4 stage runs this one so); DICT_CLIENT_KIT_BUILD the build
# directory.  The default-prefix check is made for the default host only.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top" || exit 1
jobs=$(nproc 2>/dev/null || echo 2)
tclsh=${TCLSH:-tclsh}
build=${DICT_CLIENT_KIT_BUILD:-$top/build-client-kit}
. "$top/tests/support/stagelib.sh"
stage_begin "client kit"
prefix=$tmp/prefix


# --- 1. build and install -------------------------------------------------
rm -rf "$build"
if ! { cmake -S . -B "$build" -DDICT_BUILD_TESTS=OFF >"$tmp/log" 2>&1 &&
       cmake --build "$build" -j"$jobs" >>"$tmp/log" 2>&1; }; then
    cat "$tmp/log"; fail "build"; summary
fi
ok "build"
check "install into a prefix" cmake --install "$build" --prefix "$prefix"

layout_ok=1
for f in lib/dict8.5.3/libdict8.5.3.so lib/dict8.5.3/pkgIndex.tcl include/dict.h \
         lib/libdictstub8.5.3.a lib/pkgconfig/dict.pc lib/dictConfig.sh \
         lib/cmake/dict/dictConfig.cmake lib/cmake/dict/dictConfigVersion.cmake \
         share/man/mann/dict.n share/man/man3/DictObj.3; do
    [ -f "$prefix/$f" ] || { echo "     missing: $f"; layout_ok=0; }
    grep -qxF "$prefix/$f" "$build/install_manifest.txt" || { echo "     not in manifest: $f"; layout_ok=0; }
done
[ $layout_ok = 1 ] && ok "installed layout and manifest" || fail "installed layout and manifest"

check "stub library defines the kit's two names" \
    sh -c "nm '$prefix/lib/libdictstub8.5.3.a' | grep -q ' [TDB] dictStubsPtr\$' &&
           nm '$prefix/lib/libdictstub8.5.3.a' | grep -q ' T Dict_InitStubs\$'"

# The kit serves Tcl 8.4 hosts too: it and the client call only 8.4 slots.
tclinc=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --variable=tclincludedir dict)
check "stub library and example client use only stub slots of Tcl 8.4" \
    "$tclsh" tests/binary/check-stub-slots.tcl "$tclinc/tclDecls.h" c++ -std=c++17 -Iinclude -I"$build/include" \
    -isystem "$tclinc" -DUSE_TCL_STUBS -DUSE_DICT_STUBS -- entry/stubLib.c examples/client/dictclient.c

# Default prefix: the package directory must be one a stock tclsh searches.
if [ -z "${TCL_CONFIG_SH:-}" ]; then
DESTDIR=$tmp/dest cmake --install "$build" >"$tmp/log" 2>&1
pkgdir=$(sed -n 's/^-- Tcl package directory: //p' "$tmp/log")
if [ -n "$pkgdir" ] && [ -f "$tmp/dest$pkgdir/pkgIndex.tcl" ] &&
   echo "exit [expr {[lsearch -exact \$auto_path [file dirname {$pkgdir}]] < 0}]" | env -u TCLLIBPATH "$tclsh"; then
    ok "default prefix installs into $(dirname "$pkgdir"), on tclsh's auto_path"
else
    fail "default prefix installs into a directory on tclsh's auto_path ($pkgdir)"
    cat "$tmp/log"
fi
fi

# --- 2. a stock tclsh finds the installed package -------------------------
out=$(echo 'puts [package require dict]; puts [lindex [lindex [info loaded] 0] 0]' |
      TCLLIBPATH="$prefix/lib" "$tclsh" 2>&1)
if [ "$out" = "8.5.3
$prefix/lib/dict8.5.3/libdict8.5.3.so" ]; then
    ok "stock tclsh with TCLLIBPATH=prefix/lib requires dict 8.5.3"
else
    fail "stock tclsh with TCLLIBPATH=prefix/lib requires dict 8.5.3"; echo "$out"
fi

# --- 3. build the client against the installed kit ------------------------
mkdir -p "$tmp/findver"
cat >"$tmp/findver/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(findver C)
find_package(dict 8.4 REQUIRED)
if(NOT dict_VERSION STREQUAL "8.5.3" OR NOT TARGET dict::stub OR NOT TARGET dict::headers)
  message(FATAL_ERROR "dict ${dict_VERSION}: targets missing")
endif()
find_package(dict 9.0 QUIET)
if(dict_FOUND)
  message(FATAL_ERROR "dict 9.0 must not be satisfied by ${dict_VERSION}")
endif()
EOF
check "find_package(dict 8.4) found, dict 9.0 refused" \
    cmake -S "$tmp/findver" -B "$tmp/findver/b" -DCMAKE_PREFIX_PATH="$prefix"

cmakeclient=$tmp/client-cmake
check "client built with find_package(dict)" sh -c "
    cmake -S examples/client -B '$cmakeclient' -DCMAKE_PREFIX_PATH='$prefix' -DCMAKE_C_FLAGS=-Werror &&
    cmake --build '$cmakeclient' &&
    cmake --install '$cmakeclient' --prefix '$tmp/clientprefix'"

# The package index of a client built by hand.
client_index() {
    cat >"$1/pkgIndex.tcl" <<'EOF'
package ifneeded dictclient 1.0 [list load [file join $dir libdictclient1.0.so] Dictclient]
EOF
}
pcclient=$tmp/client-pc
mkdir -p "$pcclient"
client_index "$pcclient"
check "client built with pkg-config --cflags --libs dict" sh -c "
    cc -shared -fPIC -fvisibility=hidden -Wall -Wextra -Werror -DUSE_TCL_STUBS \
       -o '$pcclient/libdictclient1.0.so' examples/client/dictclient.c \
       \$(PKG_CONFIG_PATH='$prefix/lib/pkgconfig' pkg-config --cflags --libs dict)"

teaclient=$tmp/client-tea
mkdir -p "$teaclient"
client_index "$teaclient"
check "client built from dictConfig.sh and tclConfig.sh" sh -c "
    . '$prefix/lib/dictConfig.sh' &&
    tclconfig='${TCL_CONFIG_SH:-}' &&
    [ -n \"\$tclconfig\" ] ||
        tclconfig=\$(echo 'puts [::tcl::pkgconfig get libdir,runtime]' | '$tclsh')/tcl8.6/tclConfig.sh &&
    . \"\$tclconfig\" &&
    eval \"TCL_STUB_LIB_SPEC=\\\"\$TCL_STUB_LIB_SPEC\\\"\" &&
    cc -shared -fPIC -fvisibility=hidden -Wall -Wextra -Werror -DUSE_TCL_STUBS -DUSE_DICT_STUBS \
       \$dict_INCLUDE_SPEC \$(echo \"\$TCL_INCLUDE_SPEC\" | sed 's/^-I/-isystem /') \
       -o '$teaclient/libdictclient1.0.so' examples/client/dictclient.c \
       \$dict_STUB_LIB_SPEC \$TCL_STUB_LIB_SPEC"

# dict.h first, then tcl.h, in C and in C++, with every warning an error.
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
pcflags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags dict)
check "dict.h before tcl.h compiles cleanly as C" \
    sh -c "cc -c -Wall -Wextra -Werror $pcflags -o '$tmp/order.o' '$tmp/order.c'"
check "dict.h before tcl.h compiles cleanly as C++" \
    sh -c "c++ -x c++ -c -Wall -Wextra -Werror $pcflags -o '$tmp/order.o' '$tmp/order.c'"

# The names of the host's own stub library are left out: 8.4's does not
# hide them, so every 8.4 extension exports its copy of them.
tclstubnames=$(nm --defined-only "$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --variable=tclstublib dict)" |
    awk 'NF == 3 && $2 ~ /[TDBC]/ {print $3}' | sort -u | tr '\n' ' ')
for lib in "$cmakeclient/libdictclient1.0.so" "$pcclient/libdictclient1.0.so" "$teaclient/libdictclient1.0.so"; do
    [ -f "$lib" ] || continue
    name="client $(basename "$(dirname "$lib")"): calls go through the table, kit names stay hidden"
    imports=$(nm -D --undefined-only "$lib" | grep -E 'Dict|dict' || true)
    exports=$(nm -D --defined-only "$lib" | awk '{print $3}' | grep -v '^_' |
              while read -r n; do case " $tclstubnames " in *" $n "*) ;; *) echo "$n" ;; esac; done |
              tr '\n' ' ')
    if [ -z "$imports" ] && [ "$exports" = "Dictclient_Init " ]; then
        ok "$name"
    else
        fail "$name"; echo "     imports: $imports"; echo "     exports: $exports"
    fi
done

# --- 4. client and package side by side -----------------------------------
for dir in "$tmp/clientprefix/lib/dictclient1.0" "$pcclient" "$teaclient"; do
    [ -f "$dir/libdictclient1.0.so" ] || { fail "client in $dir missing"; continue; }
    check "tests with the client from $(echo "$dir" | sed "s|$tmp/||")" \
        env DICTCLIENT_DIR="$dir" TCLLIBPATH="$prefix/lib $dir" \
        "$tclsh" tests/stages/60-client-kit.tcl
    grep -E 'Total|FAILED|^---- ' "$tmp/out" | sed 's/^/     /'
done

# --- 5. Dict_InitStubs refusing ---------------------------------------------
# expect_load NAME PATTERN TCLLIBPATH: package require dictclient must fail
# with a message matching the glob pattern.
expect_load() {
    out=$(echo "if {![catch {package require dictclient} m]} {puts LOADED} else {puts \$m}" |
          TCLLIBPATH="$3" "$tclsh" 2>&1)
    case $out in
        $2) ok "$1" ;;
        *) fail "$1"; echo "     got: $out" ;;
    esac
}
expect_load "no dict package: the package mechanism's message" \
    "can't find package dict*" "$pcclient"

mkdir -p "$tmp/notable/dict"
echo 'package ifneeded dict 8.5.3 {package provide dict 8.5.3}' >"$tmp/notable/dict/pkgIndex.tcl"
expect_load "a dict package without a table" \
    'package "dict" 8.5.3 has no usable stub table: it provides none' "$tmp/notable $pcclient"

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
    return Tcl_PkgProvideEx(interp, "dict", "8.5.3", (ClientData) &table);
}
EOF
echo 'package ifneeded dict 8.5.3 [list load [file join $dir libfakedict.so] Fakedict]' >"$tmp/badmagic/pkgIndex.tcl"
if cc -shared -fPIC $pcflags -o "$tmp/badmagic/libfakedict.so" "$tmp/badmagic/fake.c" \
      "$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --variable=tclstublib dict)" 2>"$tmp/out"; then
    expect_load "a table with the wrong magic" \
        'package "dict" 8.5.3 has no usable stub table: wrong magic number' "$tmp/badmagic $pcclient"
else
    fail "build the wrong-magic provider"; cat "$tmp/out"
fi

# --- 6. the shell target ------------------------------------------------------
printf '%s\n' 'puts [package present dict]' 'puts [file dirname [lindex [info loaded] 0 0]]' \
    'set d [dict create a 1]' \
    'dict set d b {' 'two words}' 'error boom' 'dict get $d b' |
    cmake --build "$build" --target shell >"$tmp/shell.out" 2>"$tmp/shell.err"
if grep -qx '8.5.3' "$tmp/shell.out" && grep -qx 'two words' "$tmp/shell.out" &&
   grep -q '^boom' "$tmp/shell.err" && grep -qxF "$build" "$tmp/shell.out"; then
    ok "shell target: package loaded, multi-line input, errors reported, loop goes on"
else
    fail "shell target"; cat "$tmp/shell.out" "$tmp/shell.err"
fi

summary
