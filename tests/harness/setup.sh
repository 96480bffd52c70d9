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
*)
    die "setup.sh: no check \"$what\"" ;;
esac
summary
