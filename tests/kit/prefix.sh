# The kit's installation, as the kit and docs tests see it (sourced after
# tests/harness/lib.sh, in a test run through tests/harness/run.sh):
#
#   kit_prefix        where the fixture kit.install puts the tree's package
#                     ($DICT_TREE/kit-prefix, made afresh by each run)
#   kit_pkgdir        the package's directory below it, kit_libfile the
#                     library's name, kit_library its path there
#   kit_pc ARGS...    pkg-config on the kit's dict.pc
#   kit_installed     stops the test unless the fixture has installed it
#   host_compilers    sets cc, cxx (the host's compilers, command words),
#                     ldflags (what linking for the host adds) and so (the
#                     suffix of the host's loadable libraries)
#   host_toolchain    the cmake option that selects the host's toolchain, or
#                     nothing

kit_prefix=$DICT_TREE/kit-prefix
kit_libfile=$(basename "$DICT_LIBRARY")
kit_pkgdir=$kit_prefix/lib/dict$DICT_VERSION
kit_library=$kit_pkgdir/$kit_libfile

kit_pc() { PKG_CONFIG_PATH="$kit_prefix/lib/pkgconfig" pkg-config "$@"; }

kit_installed() {
    if [ ! -f "$kit_prefix/lib/pkgconfig/dict.pc" ] || [ ! -f "$kit_library" ]; then
        die "the kit is not installed in $kit_prefix (the fixture kit.install makes it)"
    fi
}

host_toolchain=${DICT_HOST_TOOLCHAIN:+-DCMAKE_TOOLCHAIN_FILE=$DICT_HOST_TOOLCHAIN}

# The host's compilers: cc and c++ as PATH finds them (on a coverage tree
# run.sh puts the tree's wrappers first, which add the gcov flags), or, for
# a host with a CMake toolchain, the compilers and flags that the tree took
# from it (its dict-tree.env).
host_compilers() {
    cc=cc cxx=c++ ldflags="" so=.so
    [ -n "${DICT_HOST_TOOLCHAIN:-}" ] || return 0
    cc=$DICT_TREE_CC_COMMAND cxx=$DICT_TREE_CXX_COMMAND
    ldflags=$DICT_TREE_SHARED_LINKER_FLAGS so=$DICT_TREE_MODULE_SUFFIX
}
