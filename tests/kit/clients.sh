# shellcheck shell=sh
# The example client extension (examples/client) as the tests build it by
# hand and run it, against any kit: an installed one (tests/kit/kit.sh) or
# one unpacked from a binary package (tests/packages/).  Sourced after
# tests/harness/lib.sh and tests/kit/prefix.sh, and after host_compilers,
# which sets the compilers that pkgconfig_client uses and the suffix of the
# host's libraries.
#
#   client_src client_version client_lib  its sources, its version, the
#                         file name of its library
#   client_index DIR      its package index in DIR, from the example's own
#                         template
#   pkgconfig_client DIR PCDIR [VAR=VALUE...]  the client built into DIR
#                         with the host's C compiler and pkg-config --cflags
#                         --libs dict, where PKG_CONFIG_PATH=PCDIR finds the
#                         kit's dict.pc (with its variables VAR set to VALUE)
#   build_client DIR [ARG...]  the client built into DIR with CMake (the
#                         example's own CMakeLists.txt, given ARGs) for the
#                         host's architecture, warnings fatal (log DIR.log)
#   tea_vars SHDIR [VAR=VALUE...]  the variables that a TEA configure
#                         script takes: those of SHDIR/dictConfig.sh
#                         (sourced with each VAR set to VALUE) and of the
#                         host's tclConfig.sh
#   tea_client DIR SHDIR [VAR=VALUE...]  the client built into DIR as a TEA
#                         configure script builds it: with tea_vars (the
#                         Tcl headers by -I, as TEA gives them) and the
#                         host's C compiler
#   beside DIR DICTPATH PKGDIR  tests/kit/client.test in the host's shell:
#                         the client in DIR loaded beside the package that
#                         DICTPATH (TCLLIBPATH) finds, which must come from
#                         PKGDIR.  On a coverage tree the client and the
#                         stub library in it are measured: both counters
#                         must be written by that run.
client_src=$top/examples/client
client_version=$(sed -n 's/^project(dictclient VERSION \([0-9.]*\).*/\1/p' "$client_src/CMakeLists.txt")
[ -n "$client_version" ] || die "no version of the client in $client_src/CMakeLists.txt"
client_lib=libdictclient$client_version$so

client_index() {
    sed -e "s/@PROJECT_VERSION@/$client_version/g" -e "s/@DICTCLIENT_LIBRARY_FILE@/$client_lib/g" \
        "$client_src/pkgIndex.tcl.in" >"$1/pkgIndex.tcl"
}

pkgconfig_client() {
    pc_dir=$1 pc_path=$2
    shift 2
    pc_defines=""
    for pc_var in "$@"; do pc_defines="$pc_defines --define-variable=$pc_var"; done
    # shellcheck disable=SC2046,SC2086,SC2154
    mkdir -p "$pc_dir" && client_index "$pc_dir" &&
    $cc -shared -fPIC -fvisibility=hidden -Wall -Wextra -Werror -DUSE_TCL_STUBS $ldflags \
        -o "$pc_dir/$client_lib" "$client_src/dictclient.c" \
        $(PKG_CONFIG_PATH="$pc_path" pkg-config $pc_defines --cflags --libs dict)
}

build_client() {
    build_dir=$1; shift
    # shellcheck disable=SC2086
    CFLAGS=-Werror cmake -S "$client_src" -B "$build_dir" $host_toolchain "$@" >"$build_dir.log" 2>&1 &&
        cmake --build "$build_dir" >>"$build_dir.log" 2>&1
}

tea_vars() {
    tea_config=$1/dictConfig.sh
    shift
    for tea_var in "$@"; do eval "${tea_var%%=*}=\${tea_var#*=}"; done
    # 8.4's tclConfig.sh writes TCL_STUB_LIB_SPEC with ${TCL_DBGX} in it.
    # shellcheck disable=SC1090
    . "$tea_config" && . "$DICT_HOST_CONFIG" &&
    eval "TCL_STUB_LIB_SPEC=\"$TCL_STUB_LIB_SPEC\""
}

tea_client() {
    tea_dir=$1 tea_sh=$2
    shift 2
    mkdir -p "$tea_dir" && client_index "$tea_dir" || return 1
    # shellcheck disable=SC2086,SC2154
    (
        tea_vars "$tea_sh" "$@" &&
        $cc -shared -fPIC -fvisibility=hidden -Wall -Wextra -Werror -DUSE_TCL_STUBS $dict_STUB_DEFS $ldflags \
            $dict_INCLUDE_SPEC $TCL_INCLUDE_SPEC \
            -o "$tea_dir/$client_lib" "$client_src/dictclient.c" \
            $dict_STUB_LIB_SPEC $TCL_STUB_LIB_SPEC
    )
}

beside() {
    touch "$tmp/before-client"
    check "client.test with the client from $(echo "$1" | sed "s|^$tmp/||"), beside the package in $(echo "$3" | sed "s|^$tmp/||")" \
        env -u DICTTEST_LIB DICTCLIENT_DIR="$1" DICTCLIENT_VERSION="$client_version" \
            DICT_KIT_PACKAGE_DIR="$3" DICT_LIBRARY="$3/$(basename "$DICT_LIBRARY")" \
            TCLLIBPATH="$2 $1" "$DICT_HOST_TCLSH" "$top/tests/kit/client.test"
    grep -E '^(all|client)\.test:.*Total|^---- .*FAILED|^==== ' "$tmp/out" | indent
    if grep -q '^DICT_COVERAGE:BOOL=ON' "$DICT_TREE/CMakeCache.txt"; then
        name="coverage: the client's counters and those of the stub library in it were written"
        if strings "$1/$client_lib" | grep -q 'dictstub\.dir/.*stubLib\.c\.gcda$' &&
           [ -n "$(find "$DICT_TREE" -path '*/dictstub.dir/*' -name '*.gcda' -newer "$tmp/before-client")" ] &&
           [ -n "$(find "$tmp" -name '*dictclient*.gcda' -newer "$tmp/before-client")" ]; then
            ok "$name"
        else
            fail "$name"
        fi
    fi
}
