# shellcheck shell=sh
# The binary packages of the tree under test, and the ways a user handles
# them; sourced by the scripts of tests/packages/ after tests/harness/lib.sh
# (run.sh has exported the tree's and the host's facts).  The tree is one
# of the packages variant: `--target package` has filled DICT_TREE/packages.
# It sources tests/kit/prefix.sh and tests/kit/clients.sh too: the host's
# compilers (cc, ldflags, host_toolchain) and the example client (client_*,
# pkgconfig_client, build_client, beside).
#
#   version pkg         the package version; its directory, dict<version>
#   lib stublib         the file names of the library and the stub library
#   arch system         what the tree builds for: its host's entry, which
#                       the row's host must share
#   packages            the directory of the packages
#   archive deb         their file names, derived from the above (Windows:
#                       a zip, and no .deb: deb is empty; empty too for a
#                       CPU that is no Debian architecture, ppc64)
#   made                the file names of every package the tree makes
#   debname             the name of the Debian package
#   readelf objdump     the tree's binutils, which read its architecture
#   triplet             the multiarch triplet of the host's C compiler
#   debpkg              where the .deb puts the package directory
#
#   tree_setting NAME   a setting of the tree's CMake cache
#   needs LIB           what LIB asks of the system: sets needed (its NEEDED
#                       entries), newest (the newest GLIBC_ symbol version
#                       it needs) and other (any version that is no glibc's)
#   unpack DIR          the archive unpacked into DIR, so DIR/$pkg; the
#                       Windows zip with the host's Tcl headers and stub
#                       library beside, in DIR/../include and DIR/../lib,
#                       where its kit looks for them: DIR stands for the
#                       lib directory of a Tcl installation
#   members             the names of the archive's members, one a line
#   loaded SHELL [PATH] what SHELL's `package require dict` gives (the
#                       version, then the file of the Dict library loaded),
#                       with TCLLIBPATH=PATH, or none when PATH is absent
. "$top/tests/kit/prefix.sh"
cd "$top" || exit 1
host_compilers
. "$top/tests/kit/clients.sh"

version=$DICT_VERSION
pkg=dict$version
lib=$(basename "$DICT_LIBRARY")
stublib=$(basename "$DICT_STUB_LIBRARY")
packages=$DICT_TREE/packages
debname=tcl-dict

[ -n "${DICT_TREE_HOST:-}" ] || die "the tree $DICT_TREE names no host (not a tree of the matrix)"
tree_host_env=$DICT_HOSTS_ENV_DIR/$DICT_TREE_HOST.env
[ -f "$tree_host_env" ] || die "no host file $tree_host_env for the tree's host"
arch=$(. "$tree_host_env" && echo "$DICT_HOST_ARCH")
system=$(. "$tree_host_env" && echo "$DICT_HOST_SYSTEM")
[ "$arch/$system" = "$DICT_HOST_ARCH/$DICT_HOST_SYSTEM" ] ||
    die "the packages of $DICT_TREE_HOST ($arch, $system) do not run on $DICT_HOST ($DICT_HOST_ARCH, $DICT_HOST_SYSTEM)"

. "$top/tests/packages/platform.sh"
case $system in
    Linux)
        archive=dict-$version-$(package_platform "$system" "$arch").tar.gz
        deb=${debname}_${version}_$arch.deb ;;
    Windows)
        archive=dict-$version-$(package_platform "$system" "$arch").zip
        deb="" ;;
    *)
        die "no package names known for $system (tests/packages/facts.sh)" ;;
esac
# A .deb where the tree's CPack makes one (cmake/Packaging.cmake).
grep -q '^set(CPACK_GENERATOR "[^"]*DEB' "$DICT_TREE/CPackConfig.cmake" || deb=""
made="$archive${deb:+ $deb}"

tree_setting() { sed -n "s/^$1:[A-Z]*=//p" "$DICT_TREE/CMakeCache.txt"; }
readelf=$(tree_setting CMAKE_READELF)
objdump=$(tree_setting CMAKE_OBJDUMP)
[ -x "$readelf" ] && [ -x "$objdump" ] || die "the tree names no readelf and objdump ($readelf, $objdump)"
if [ -n "$deb" ]; then
    # shellcheck disable=SC2086
    triplet=$($cc -print-multiarch) && [ -n "$triplet" ] || die "$cc -print-multiarch names no triplet"
    debpkg=/usr/lib/tcltk/$triplet/$pkg
fi

needs() {
    needed=$("$readelf" -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ' | sed 's/ $//')
    # The version follows the size ("Base": none); an st_other (0x60 on
    # ppc64el) may stand between it and the name.
    versions=$("$objdump" -T "$1" | awk '/\*UND\*/ {sub(/.*\*UND\*[ \t]+[0-9a-fA-F]+[ \t]+/, ""); v = $1; gsub(/[()]/, "", v); if (v != "Base") print v}' | sort -u)
    other=$(echo "$versions" | grep -v '^GLIBC_[0-9][0-9.]*$' | tr '\n' ' ')
    newest=$(echo "$versions" | sed -n 's/^GLIBC_//p' | sort -V | tail -n 1)
}

unpack() {
    case $archive in
        *.zip)
            mkdir -p "$1" "$1/../lib" && unzip -q "$packages/$archive" -d "$1" &&
                cp -R "$DICT_HOST_PREFIX/include" "$1/.." &&
                cp "$(. "$DICT_HOST_CONFIG" && eval echo "$TCL_STUB_LIB_PATH")" "$1/../lib/" ;;
        *)
            mkdir -p "$1" && tar -xzf "$packages/$archive" -C "$1" ;;
    esac
}

members() {
    case $archive in
        *.zip) unzip -Z1 "$packages/$archive" ;;
        *) tar -tzf "$packages/$archive" ;;
    esac
}

# A script file, not standard input: some shells read no script from a pipe.
cat >"$tmp/loaded.tcl" <<'EOF'
if {[catch {package require dict} v]} {puts "no: $v"; exit}
puts $v
foreach l [info loaded] {if {[lindex $l 1] eq "Dict"} {puts [lindex $l 0]}}
EOF
loaded() {
    if [ $# -gt 1 ]; then
        env TCLLIBPATH="$2" "$1" "$tmp/loaded.tcl" 2>&1 </dev/null | tr -d '\r'
    else
        env -u TCLLIBPATH "$1" "$tmp/loaded.tcl" 2>&1 </dev/null | tr -d '\r'
    fi
}
