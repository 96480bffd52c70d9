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

case ${1:-} in
cmake)
    if build_client "$client" -DCMAKE_PREFIX_PATH="$u/$pkg" &&
       grep -qxF "dict_DIR:PATH=$u/$pkg/lib/cmake/dict" "$client/CMakeCache.txt"; then
        ok "the client builds with find_package(dict) from the unpacked kit"
        beside "$client" "$u" "$u/$pkg"
    else
        fail "the client builds with find_package(dict) from the unpacked kit"
        tail -20 "$client.log" | indent; grep '^dict_DIR' "$client/CMakeCache.txt" | indent
    fi ;;
pkg-config)
    check "the client builds with $cc and pkg-config --cflags --libs dict of the unpacked kit" \
        pkgconfig_client "$client" "$u/$pkg/lib/pkgconfig"
    [ -f "$client/$client_lib" ] && beside "$client" "$u" "$u/$pkg" ;;
*)
    die "client.sh: no check \"${1:-}\" (cmake, pkg-config)" ;;
esac
summary
