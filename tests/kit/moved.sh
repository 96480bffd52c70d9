#!/bin/sh
# An installation moved elsewhere still serves its kit: the install rules
# write the kit's files relative to where they lie.  The tree is installed
# into a fresh prefix, which is then moved; the example client
# (examples/client) is built against the moved prefix and loaded beside
# the package from there, in the host's shell, where it passes
# tests/kit/client.test.
#
#   moved.sh moved-pkgconfig  pkg-config, PKG_CONFIG_PATH naming the moved
#                             pkgconfig directory: its tclpkgdir is the
#                             moved package directory
#   moved.sh moved-cmake      find_package(dict), CMAKE_PREFIX_PATH naming
#                             the moved prefix, finds the kit there
#   moved.sh moved-tea        dictConfig.sh, with dict_BIN_DIR set as TEA's
#                             configure macros set it, names the moved
#                             files; with no variable set it names the
#                             installed files in place, and once they are
#                             moved says what to set
#
# In every case no file of the moved prefix names where it was installed,
# but dictConfig.sh, for its default.  Clients are built with the host's
# compilers (tests/kit/prefix.sh, tests/kit/clients.sh).
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/kit/prefix.sh"
cd "$top" || exit 1
host_compilers
. "$top/tests/kit/clients.sh"

installed=$tmp/installed
moved=$tmp/elsewhere/moved
pkgdir=$moved/lib/dict$DICT_VERSION

# config_sh [VAR=VALUE]: the paths that dictConfig.sh of PREFIX gives,
# sourced with VAR set, and what it says on stderr.
config_sh() {
    sh -c 'prefix=$1; shift; for v in "$@"; do eval "${v%%=*}=\${v#*=}"; done
           . "$prefix/lib/dictConfig.sh"
           echo "$dict_INCLUDE_SPEC $dict_STUB_LIB_PATH $dict_PACKAGE_DIR"' config_sh "$@" 2>&1
}

check "cmake --install into a fresh prefix" cmake --install "$DICT_TREE" --prefix "$installed"
case ${1:-} in
moved-tea)
    out=$(config_sh "$installed")
    if [ "$out" = "-I$installed/include $installed/lib/$(basename "$DICT_STUB_LIBRARY") $installed/lib/dict$DICT_VERSION" ]; then
        ok "in place, dictConfig.sh with no variable set names the installed files"
    else
        fail "in place, dictConfig.sh with no variable set names the installed files"; echo "$out" | indent
    fi ;;
esac
mkdir -p "$(dirname "$moved")" && mv "$installed" "$moved" || die "mv $installed $moved"
named=$(grep -rlF "$installed" "$moved" | sed "s|^$moved/||" | tr '\n' ' ')
if [ "$named" = "lib/dictConfig.sh " ]; then
    ok "moved: no file names where it was installed, but dictConfig.sh (its default)"
else
    fail "moved: no file names where it was installed, but dictConfig.sh (its default); named by: $named"
fi

case ${1:-} in
moved-pkgconfig)
    pcdir=$(PKG_CONFIG_PATH="$moved/lib/pkgconfig" pkg-config --variable=tclpkgdir dict)
    if [ "$(cd "$pcdir" 2>/dev/null && pwd -P)" = "$(cd "$pkgdir" && pwd -P)" ]; then
        ok "dict.pc's tclpkgdir is the moved package directory"
    else
        fail "dict.pc's tclpkgdir is the moved package directory (it is $pcdir)"
    fi
    check "the client builds with pkg-config --cflags --libs dict of the moved prefix" \
        pkgconfig_client "$tmp/client" "$moved/lib/pkgconfig" ;;
moved-cmake)
    if build_client "$tmp/client" -DCMAKE_PREFIX_PATH="$moved" &&
       grep -qxF "dict_DIR:PATH=$moved/lib/cmake/dict" "$tmp/client/CMakeCache.txt"; then
        ok "the client builds with find_package(dict) from the moved prefix"
    else
        fail "the client builds with find_package(dict) from the moved prefix"
        tail -20 "$tmp/client.log" | indent; grep '^dict_DIR' "$tmp/client/CMakeCache.txt" | indent
    fi ;;
moved-tea)
    out=$(config_sh "$moved" dict_BIN_DIR="$moved/lib")
    if [ "$out" = "-I$moved/include $moved/lib/$(basename "$DICT_STUB_LIBRARY") $pkgdir" ]; then
        ok "moved, dictConfig.sh with dict_BIN_DIR names the moved files"
    else
        fail "moved, dictConfig.sh with dict_BIN_DIR names the moved files"; echo "$out" | indent
    fi
    case $(config_sh "$moved") in
        *"dictConfig.sh: set dict_PREFIX"*"or dict_BIN_DIR"*) ok "moved, with no variable set it says what to set" ;;
        *) fail "moved, with no variable set it says what to set"; config_sh "$moved" | indent ;;
    esac
    check "the client builds from the moved dictConfig.sh (dict_BIN_DIR) and the host's tclConfig.sh" \
        tea_client "$tmp/client" "$moved/lib" dict_BIN_DIR="$moved/lib" ;;
*)
    die "moved.sh: no check \"${1:-}\" (moved-pkgconfig, moved-cmake, moved-tea)" ;;
esac
[ -f "$tmp/client/$client_lib" ] && beside "$tmp/client" "$moved/lib" "$pkgdir"
summary
