#!/bin/sh
# The example client extension (examples/client) built against the kit of
# the unpacked archive, for the host's architecture, warnings fatal, and
# loaded beside the unpacked package in the row's host shell (any host of
# the tree's architecture): the client's tests (tests/kit/client.test)
# pass, the package loaded from the unpacked directory.
#
#   client.sh cmake        find_package(dict) with CMAKE_PREFIX_PATH naming
#                          the unpacked directory finds the kit there
#   client.sh pkg-config   the host's C compiler with pkg-config --cflags
#                          --libs dict, PKG_CONFIG_PATH naming the unpacked
#                          kit's pkgconfig directory
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/packages/facts.sh"

u=$tmp/unpacked
unpack "$u" || die "unpack $archive"
client=$tmp/client

# The kit names the Tcl of the package's system (Debian's of the
# architecture; archive.sh layout).  That of another CPU is not on this
# machine, so the client is built against the row's host's own Tcl, as the
# kit lets a client choose (dict_TCL_INCLUDE_DIR and dict_TCL_STUB_LIBRARY
# for CMake; tclincludedir and tclstublib for pkg-config).
cmake_tcl="" pc_tcl=""
kit_stub=$(PKG_CONFIG_PATH="$u/$pkg/lib/pkgconfig" pkg-config --variable=tclstublib dict)
if [ ! -f "$kit_stub" ]; then
    host_inc=$(. "$DICT_HOST_CONFIG" && echo "${TCL_INCLUDE_SPEC#-I}")
    host_stub=$(. "$DICT_HOST_CONFIG" && eval echo "$TCL_STUB_LIB_PATH")
    [ -f "$host_inc/tcl.h" ] && [ -f "$host_stub" ] ||
        die "neither the kit's Tcl ($kit_stub) nor the host's ($host_inc, $host_stub) is here"
    say "the kit's Tcl ($kit_stub) is another system's: the client is built against $DICT_HOST's"
    cmake_tcl="-Ddict_TCL_INCLUDE_DIR=$host_inc -Ddict_TCL_STUB_LIBRARY=$host_stub"
    pc_tcl="tclincludedir=$host_inc tclstublib=$host_stub"
fi

case ${1:-} in
cmake)
    # shellcheck disable=SC2086
    if build_client "$client" -DCMAKE_PREFIX_PATH="$u/$pkg" $cmake_tcl &&
       grep -qxF "dict_DIR:PATH=$u/$pkg/lib/cmake/dict" "$client/CMakeCache.txt"; then
        ok "the client builds with find_package(dict) from the unpacked kit"
        beside "$client" "$u" "$u/$pkg"
    else
        fail "the client builds with find_package(dict) from the unpacked kit"
        tail -20 "$client.log" | indent; grep '^dict_DIR' "$client/CMakeCache.txt" | indent
    fi ;;
pkg-config)
    # shellcheck disable=SC2086
    check "the client builds with $cc and pkg-config --cflags --libs dict of the unpacked kit" \
        pkgconfig_client "$client" "$u/$pkg/lib/pkgconfig" $pc_tcl
    [ -f "$client/$client_lib" ] && beside "$client" "$u" "$u/$pkg" ;;
*)
    die "client.sh: no check \"${1:-}\" (cmake, pkg-config)" ;;
esac
summary
