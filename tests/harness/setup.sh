#!/bin/sh
# A newcomer's setup mistakes, each made in a copy of this checkout without
# its build trees and with nothing beside it (no ../shared).  Each must get
# a message that names what was given and what to do, and change nothing
# that the next correct run depends on:
#
#   setup.sh layout         trees made by hand and the presets' trees share
#                           build/ but no directory: the README's order (a
#                           tree at build/, every preset, then installing
#                           and packaging from build/) works; a tree in a
#                           directory of another, over another, or in the
#                           source is refused, and the other still works
#   setup.sh tcl-config     a wrong TCL_CONFIG_SH (in the environment or a
#                           CMake variable: no such file, a directory, no
#                           tclConfig.sh), a host not made yet, and missing
#                           Tcl development files: each refused by name,
#                           and the next run with the right one, or none,
#                           configures in the same tree
#   setup.sh no-googletest  the release preset without GoogleTest builds
#                           the library, says so when configuring, and each
#                           case of the C tests skips, saying why; once
#                           GoogleTest is there the same tree builds them
#   setup.sh tcl84-source   the providers of the Tcl 8.4 hosts check the
#                           source they are given, a tarball or a directory,
#                           before building: no source is a skip, another
#                           Tcl or no source at all a failure naming it
. "$(dirname "$0")/lib.sh"
what=$1
src=$tmp/src

# copy_source: this checkout as it is, with its repository (for the
# packages' dates and Maintainer) but without its build trees, in $src.
copy_source() {
    mkdir -p "$src" &&
        tar -C "$top" --exclude='./build*' --exclude=./out -cf - . | tar -C "$src" -xf -
}

# cached TREE VAR: the value of VAR in TREE's cache.
cached() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }

case $what in
layout)
    copy_source
    cd "$src" || exit 1
    # The README's tree by hand (the library alone: its tests would only
    # take time), then every preset's tree, each configured.
    check "cmake -S . -B build && cmake --build build (the library alone)" \
        sh -c 'cmake -S . -B build -DDICT_BUILD_TESTS=OFF && cmake --build build -j"$1"' - "$jobs"
    for preset in $(cmake --list-presets 2>/dev/null | sed -n 's/^  "\([^"]*\)".*/\1/p'); do
        cmake --preset "$preset" >"$tmp/preset.log" 2>&1
        status=$?
        if tr '\n' ' ' <"$tmp/preset.log" | tr -s ' ' | grep -q 'a directory of the build tree\|is a build tree of its own'; then
            fail "cmake --preset $preset: its tree is a directory of build/"; tail -n 8 "$tmp/preset.log" | indent
        else
            ok "cmake --preset $preset: its tree is none of build/'s own directories (configure: status $status)"
        fi
    done
    check "then cmake --install build --prefix P" cmake --install build --prefix "$tmp/prefix"
    check "then cmake --build build --target package" cmake --build build --target package
    check "and that made build/packages/" test -f build/packages/SHA256SUMS
    check "build/ configures again beside the presets' trees" cmake build
    # A tree in a directory of build/, or with another tree in one of its
    # own directories, or in the source: refused, and the others unharmed.
    refused "a tree in build/bench, a directory of the tree build/, is refused" \
        "$src/build/bench would be in $src/build/bench/, a directory of the build tree $src/build" \
        cmake -S . -B build/bench -DDICT_BUILD_TESTS=OFF
    check "and build/ still installs" cmake --install build --prefix "$tmp/prefix2"
    check "a tree of its own in out/packages" cmake -S . -B out/packages -DDICT_BUILD_TESTS=OFF
    refused "a tree at out/, whose packages/ that tree is, is refused" \
        "$src/out/packages is a build tree of its own, where this tree, $src/out, keeps its directory packages/" \
        cmake -S . -B out -DDICT_BUILD_TESTS=OFF
    check "and out/packages still configures" cmake out/packages
    refused "a tree in the source directory itself is refused" \
        "A build tree cannot be the source directory itself" cmake -S . -B .
    check "and a tree beside it still configures" cmake -S . -B build-after -DDICT_BUILD_TESTS=OFF
    ;;
tcl-config)
    copy_source
    tree=$tmp/tree
    unset TCL_CONFIG_SH
    configure() { cmake -S "$src" -B "$tree" -DDICT_BUILD_TESTS=OFF "$@"; }
    refused "TCL_CONFIG_SH in the environment naming no file: refused, naming it" \
        "TCL_CONFIG_SH in the environment is $tmp/opt/tcl/lib/tclConfig.sh, which does not exist. Set TCL_CONFIG_SH" \
        env TCL_CONFIG_SH="$tmp/opt/tcl/lib/tclConfig.sh" cmake -S "$src" -B "$tree" -DDICT_BUILD_TESTS=OFF
    check "then the same tree, with none, configures" configure
    good=$(cached "$tree" TCL_CONFIG_SH)
    refused "-DTCL_CONFIG_SH naming a directory: refused, naming it and the file in it" \
        "TCL_CONFIG_SH is $(dirname "$good"), a directory: it names the file tclConfig.sh itself ($(dirname "$good")/tclConfig.sh is there)" \
        configure -DTCL_CONFIG_SH="$(dirname "$good")"
    check "then, with none, it configures with the one it had ($good)" \
        sh -c 'cmake -S "$1" -B "$2" && grep -qx "TCL_CONFIG_SH:FILEPATH=$3" "$2/CMakeCache.txt"' - "$src" "$tree" "$good"
    printf '#!/bin/sh\n. ./settings.sh\nTCL_MODE=fast\n' >"$tmp/other.sh"
    refused "-DTCL_CONFIG_SH naming another file: refused, naming it" \
        "TCL_CONFIG_SH is $tmp/other.sh, which is no tclConfig.sh (it sets no TCL_VERSION)" \
        configure -DTCL_CONFIG_SH="$tmp/other.sh"
    check "then, with the right one, it configures" configure -DTCL_CONFIG_SH="$good"
    mkdir -p "$tmp/wrapper"
    printf '#! /bin/sh\n. %s\n' "$good" >"$tmp/wrapper/tclConfig.sh"
    check "one that only sources the right one (as Debian's /usr/lib/tcl8.6/tclConfig.sh) is followed" \
        sh -c 'cmake -S "$1" -B "$2" -DTCL_CONFIG_SH="$3" && grep -qx "TCL_CONFIG_SH:FILEPATH=$4" "$2/CMakeCache.txt"' \
            - "$src" "$tree" "$tmp/wrapper/tclConfig.sh" "$good"
    refused "cmake --preset tcl8.4 before its host is made: refused, naming the host's test" \
        "It is the harness's host tcl8.4-amd64, which its test makes: sh tests/run-all.sh -R '^hosts/tcl8.4-amd64\$'" \
        cmake --preset tcl8.4 -S "$src"
    # No Tcl development files: no tclConfig.sh to be found anywhere.
    mkdir -p "$tmp/empty"
    refused "no Tcl development files: refused, naming the packages that give them" \
        "No tclConfig.sh found: .* install them -- on Debian apt-get install tcl8.6-dev (or tcl-dev)" \
        cmake -S "$src" -B "$tmp/tree2" -DDICT_BUILD_TESTS=OFF \
            -DCMAKE_FIND_ROOT_PATH="$tmp/empty" -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY
    check "then, once they are there, the same tree configures" \
        cmake -S "$src" -B "$tmp/tree2" -UCMAKE_FIND_ROOT_PATH -UCMAKE_FIND_ROOT_PATH_MODE_INCLUDE
    ;;
no-googletest)
    copy_source
    tree=$src/build/release
    # No GoogleTest package and no source of it.
    check "cmake --preset release without GoogleTest configures" \
        cmake --preset release -S "$src" -DDICT_MATRIX=OFF \
            -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DDICT_GTEST_SOURCE="$tmp/none"
    cp "$tmp/out" "$tmp/configure.log"
    check "and says that the C tests are not built" \
        sh -c 'tr "\n" " " <"$1" | tr -s " " | grep -q "GoogleTest not found .*: the C tests of tests/c are not built"' - "$tmp/configure.log"
    check "cmake --build --preset release builds the library" \
        sh -c 'cd "$1" && cmake --build --preset release -j"$2"' - "$src" "$jobs"
    # Every test of the suite c: one per case and the check that each case
    # is registered.
    cases=$(cat "$top"/tests/c/*.cpp | grep -c '^TEST\(_F\)\{0,1\}(')
    suite='^release/tcl8\.6-amd64/c\.'
    tests=$(ctest --test-dir "$tree" -N -R "$suite" | grep -c 'Test *#.*/c\.')
    ctest --test-dir "$tree" -R "$suite" -V >"$tmp/ctest" 2>&1
    status=$?
    skipped=$(grep -c '(Skipped)$' "$tmp/ctest")
    said=$(grep -c ': SKIPPED: the C tests are not built: GoogleTest was not found' "$tmp/ctest")
    if [ $status = 0 ] && [ "$cases" -gt 0 ] && [ "$tests" -gt "$cases" ] &&
       [ "$skipped" = "$tests" ] && [ "$said" = "$tests" ]; then
        ok "each of the $tests tests of the C tests ($cases cases) skips, saying why"
    else
        fail "each of the $tests tests of the C tests ($cases cases) skips, saying why (status $status; $skipped skipped, $said saying why)"
        tail -n 15 "$tmp/ctest" | indent
    fi
    check "once GoogleTest is there, the same tree builds the C tests" \
        sh -c 'cmake "$1" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=OFF && cmake --build "$1" -j"$2" --target dict_ctests &&
               [ "$("$1/tests/bin/dict_ctests" --gtest_list_tests | grep -c "^  ")" = "$3" ]' - "$tree" "$jobs" "$cases"
    ;;
tcl84-source)
    # Sources in $tmp/given: a Tcl 8.4.20 one whose configure makes a
    # Makefile that installs a shell and a tclConfig.sh (the provider's
    # proof that it built), as a directory and a tarball; another Tcl's;
    # a file that is no tarball; a directory of something else.
    given=$tmp/given
    mkdir -p "$given/tcl8.4.20/generic" "$given/tcl8.4.20/unix" "$given/tcl8.6.13/generic" \
        "$given/tcl8.6.13/unix" "$given/other/docs"
    printf '#define TCL_VERSION\t    "8.4"\n#define TCL_PATCH_LEVEL\t    "8.4.20"\n' \
        >"$given/tcl8.4.20/generic/tcl.h"
    printf '#define TCL_PATCH_LEVEL\t    "8.6.13"\n' >"$given/tcl8.6.13/generic/tcl.h"
    cat >"$given/tcl8.4.20/unix/configure" <<'EOF'
prefix=${1#--prefix=}
printf 'all:\ninstall:\n\tmkdir -p %s/bin %s/lib\n\tprintf "#!/bin/sh\\n" >%s/bin/tclsh8.4\n\tchmod +x %s/bin/tclsh8.4\n\ttouch %s/lib/tclConfig.sh\n' \
    "$prefix" "$prefix" "$prefix" "$prefix" "$prefix" >Makefile
EOF
    cp "$given/tcl8.4.20/unix/configure" "$given/tcl8.6.13/unix/configure"
    tar -czf "$given/tcl8.4.20-src.tar.gz" -C "$given" tcl8.4.20
    tar -czf "$given/tcl8.6.13-src.tar.gz" -C "$given" tcl8.6.13
    echo "not a tarball" >"$given/notes.txt"
    provider=$top/tests/hosts/tcl84-source.sh
    # provides SRC: the provider, given SRC, makes the host.
    provides() {
        rm -rf "$tmp/prefix" "$tmp/prefix.log"
        TCL84_SRC=$1 sh "$provider" "$tmp/prefix" amd64 && [ -x "$tmp/prefix/bin/tclsh8.4" ]
    }
    check "the source of Tcl 8.4.20 as a tarball: built" provides "$given/tcl8.4.20-src.tar.gz"
    check "the source of Tcl 8.4.20 as a directory: built" provides "$given/tcl8.4.20"
    check "and built in a copy, not in the directory given" test ! -e "$given/tcl8.4.20/unix/Makefile"
    rm -rf "$tmp/prefix" "$tmp/prefix.log"
    for case in "tcl8.6.13-src.tar.gz|is the source of Tcl 8.6.13 (its generic/tcl.h: TCL_PATCH_LEVEL \"8.6.13\"), not of 8.4.20" \
                "tcl8.6.13|is the source of Tcl 8.6.13 (its generic/tcl.h: TCL_PATCH_LEVEL \"8.6.13\"), not of 8.4.20" \
                "notes.txt|is neither a directory nor a gzip'd tar archive (tar: gzip: stdin: not in gzip format)" \
                "other|is a directory without generic/tcl.h (nor \\*/generic/tcl.h): no Tcl source" \
                "nowhere.tar.gz|does not exist"; do
        file=${case%%|*} found=${case#*|}
        refused "TCL84_SRC=$file: refused before building, naming it" \
            "^tcl84-source: TCL84_SRC ($given/$file) $found; set TCL84_SRC to the source of Tcl 8.4.20, the release tarball tcl8.4.20-src.tar.gz" \
            sh -c 'TCL84_SRC=$1 sh "$2" "$3" amd64; status=$?; [ ! -e "$3" ] && [ ! -e "$3.log" ] && exit $status; echo "$3 made"; exit 0' \
                - "$given/$file" "$provider" "$tmp/prefix"
    done
    if command -v i686-w64-mingw32-gcc >/dev/null 2>&1 && command -v wine >/dev/null 2>&1; then
        refused "the Windows provider too: TCL84_SRC=tcl8.6.13-src.tar.gz refused, naming it" \
            "^tcl84-windows: TCL84_SRC ($given/tcl8.6.13-src.tar.gz) is the source of Tcl 8.6.13" \
            env TCL84_SRC="$given/tcl8.6.13-src.tar.gz" sh "$top/tests/hosts/tcl84-windows.sh" "$tmp/prefix" win32
    fi
    # A newcomer's clone: no TCL84_SRC, nothing beside it.
    copy_source
    unset TCL84_SRC
    sh "$src/tests/hosts/tcl84-source.sh" "$tmp/prefix" amd64 >"$tmp/out" 2>&1
    status=$?
    if [ $status = 77 ] && grep -q "^no Tcl 8.4.20 source at $src/../shared/hosts/tcl8.4.20-src.tar.gz (the release tarball tcl8.4.20-src.tar.gz of the Tcl project: put it there, or set TCL84_SRC to it" "$tmp/out"; then
        ok "no source beside a clone: the host cannot be had (77), saying where the source goes"
    else
        fail "no source beside a clone: the host cannot be had (77), saying where the source goes (status $status)"
        indent <"$tmp/out"
    fi
    ;;
*)
    die "setup.sh: no check \"$what\"" ;;
esac
summary
