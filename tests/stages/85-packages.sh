#!/bin/sh
# Stage: the binary packages (cmake/Packaging.cmake), used as a user would
# use them.
#
#  1. builds the packages of both architectures in fresh build trees,
#     build-packages/ and build-packages-i386/ (the i386 toolchain), with
#     `cmake --build DIR --target package`; their SHA256SUMS passes, and a
#     truncated, an altered and a missing package each fail it by name;
#  2. the archives: one top directory dict8.5.3/ with the library and its
#     pkgIndex.tcl, and below it the files of `cmake --install` laid out as
#     under a prefix; the library exports its 16 names, needs libc alone
#     and glibc symbol versions up to 2.4 (counted here, apart from the
#     packaging's own check), and names no build directory or host;
#  3. each archive unpacked into a fresh directory, that directory alone on
#     TCLLIBPATH: `package require dict` loads the unpacked library, and
#     every example prints its expected output, in tclsh8.6 and tclsh8.4
#     (amd64, threaded amd64; i386, where the 8.6 shell is the build's
#     tests/i386/hostshell);
#  4. the example client built against each unpacked kit with CMake, and
#     against the amd64 one with pkg-config, loaded beside ours
#     (60-client-kit.tcl) in tclsh8.6 and tclsh8.4; dictConfig.sh of the
#     archive names the unpacked files;
#  5. the Debian packages: metadata (version, architecture, a Depends line
#     that is what the library needs, a description) and lintian without
#     errors.  As root: dpkg -i, then a stock tclsh requires dict from the
#     package's directory, the kit is found by pkg-config and
#     find_package, and of two copies (the package's, one unpacked into
#     /usr/local/lib/tcltk) a stock tclsh loads the one the README says;
#     dpkg --purge removes every file of the package and nothing else.
#     The i386 package likewise, with the i386 shell;
#  6. the portability check: a build whose library needs libm and a glibc
#     2.26 symbol must fail to make its packages, naming both;
#  7. reproducible: a second build of each architecture at another path
#     gives the same libraries and packages, byte for byte; members carry
#     the last commit's date, or SOURCE_DATE_EPOCH when it is given.
#
# The system is left as it was found: whatever was installed is purged, the
# copy under /usr/local removed, and a stock tclsh finds package dict where
# (or whether) it found one before.  Without the i386 packages (they are
# installed as root) the i386 parts are skipped, without root the install
# part, and without the Tcl 8.4 source tarball the 8.4 parts -- unless
# DICT_REQUIRE_TCL84=1 (set by CI), when that is a failure.  Each skip is
# said plainly.  Exits non-zero on any failure.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top" || exit 1
jobs=$(nproc 2>/dev/null || echo 2)
. "$top/tests/support/stagelib.sh"
stage_begin "packages"
say() { echo "85-packages: $*"; }
export LC_ALL=C

version=$(sed -n 's/^project(dict VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
pkg=dict$version
lib=libdict$version.so
debname=tcl-dict
pk64=$top/build-packages
pk32=$top/build-packages-i386
tclsh86=$(command -v tclsh8.6 || command -v tclsh)

# --- what this machine offers ---------------------------------------------
have32=1
why32=$(sh tests/support/install-i386.sh g++-multilib tcl8.6-dev:i386 libtcl8.6:i386) ||
    { have32=0; say "SKIPPED the i386 packages: $why32"; }

# host84 ARCH [threads]: prefix of a Tcl 8.4.20 host on stdout; exits 2
# when the source tarball is missing.
have84=1
host84() {
    sh tests/support/tcl84-host.sh "$@" 2>"$tmp/host.err"
}
no84() {  # status of host84
    if [ "$1" = 2 ]; then
        say "SKIPPED the tclsh8.4 runs: $(cat "$tmp/host.err")"
    else
        cat "$tmp/host.err"; fail "a Tcl 8.4.20 host"
    fi
    have84=0
}
h64=$(host84 amd64) || no84 $?
[ $have84 = 1 ] && { hthr=$(host84 amd64 threads) || no84 $?; }
[ $have84 = 1 ] && [ $have32 = 1 ] && { h32=$(host84 i386) || no84 $?; }

# SOURCE_DATE_EPOCH is left to the packaging, which takes the last commit's
# date; outside a git checkout the stage fixes one for all its builds.
commit_time=$(git log -1 --format=%ct 2>/dev/null)
if [ -z "$commit_time" ]; then
    SOURCE_DATE_EPOCH=$(date +%s); export SOURCE_DATE_EPOCH
    say "not a git checkout: SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH for every build"
fi

# --- 1. the packages ------------------------------------------------------

# The sources the library is built from, to tell a change of the tree
# during the stage (others at work in it) from a build that is not
# reproducible.
sources_sum() {
    find value command entry include cmake CMakeLists.txt -type f 2>/dev/null | sort | xargs cat | cksum
}
sources_before=$(sources_sum)

# build_packages DIR CMAKE-ARGS...: a fresh build tree of the library alone
# and its packages; the log is DIR/stage-build.log.
build_packages() {
    dir=$1; shift
    rm -rf "$dir"
    mkdir -p "$dir"
    cmake -S "$top" -B "$dir" -DDICT_BUILD_TESTS=OFF "$@" >"$dir/stage-build.log" 2>&1 &&
        cmake --build "$dir" -j"$jobs" --target package >>"$dir/stage-build.log" 2>&1
}

archs=amd64
[ $have32 = 1 ] && archs="amd64 i386"
for arch in $archs; do
    case $arch in
        amd64) dir=$pk64; set -- ;;
        i386) dir=$pk32; set -- "-DCMAKE_TOOLCHAIN_FILE=$top/cmake/toolchain-i386.cmake" ;;
    esac
    if build_packages "$dir" "$@"; then
        ok "$arch: cmake --build $(basename "$dir") --target package"
    else
        tail -n 40 "$dir/stage-build.log"
        fail "$arch: cmake --build $(basename "$dir") --target package"
        summary
    fi
done
[ -z "$commit_time" ] || [ "$commit_time" = "$(git log -1 --format=%ct)" ] ||
    commit_time="$commit_time $(git log -1 --format=%ct)"   # a commit came meanwhile

tgz() { echo "$1/packages/dict-$version-linux-$2.tar.gz"; }
deb() { echo "$1/packages/${debname}_${version}_$2.deb"; }
pkdir() { case $1 in amd64) echo "$pk64" ;; i386) echo "$pk32" ;; esac; }

for arch in $archs; do
    dir=$(pkdir $arch)
    want="$(basename "$(tgz "$dir" $arch)")
$(basename "$(deb "$dir" $arch)")"
    got=$(awk '{print $2}' "$dir/packages/SHA256SUMS" 2>/dev/null)
    if [ "$got" = "$want" ] && (cd "$dir/packages" && sha256sum -c SHA256SUMS) >"$tmp/out" 2>&1; then
        ok "$arch: SHA256SUMS lists both packages and they pass sha256sum -c"
    else
        fail "$arch: SHA256SUMS lists both packages and they pass sha256sum -c"
        echo "     listed: $got"; sed 's/^/     /' "$tmp/out"
    fi
done

# A damaged copy fails its check, by name, with sha256sum's message.
bad=$tmp/bad
cp -r "$pk64/packages" "$bad"
t=$(basename "$(tgz "$pk64" amd64)") d=$(basename "$(deb "$pk64" amd64)")
size=$(wc -c <"$bad/$t")
head -c $((size / 2)) "$pk64/packages/$t" >"$bad/$t"
at=$(($(wc -c <"$bad/$d") / 2))
byte=$(dd if="$bad/$d" bs=1 skip=$at count=1 2>/dev/null | od -An -tu1 | tr -d ' ')
printf "\\$(printf %03o $(((byte + 1) % 256)))" | dd of="$bad/$d" bs=1 seek=$at conv=notrunc 2>/dev/null
out=$(cd "$bad" && sha256sum -c SHA256SUMS 2>&1); status=$?
if [ $status != 0 ] && echo "$out" | grep -qx "$t: FAILED" && echo "$out" | grep -qx "$d: FAILED" &&
   echo "$out" | grep -q 'WARNING: 2 computed checksums did NOT match'; then
    ok "a truncated archive and an altered .deb fail sha256sum -c SHA256SUMS, each named"
else
    fail "a truncated archive and an altered .deb fail sha256sum -c SHA256SUMS, each named"
    echo "$out" | sed 's/^/     /'
fi
rm -f "$bad/$d"
out=$(cd "$bad" && sha256sum -c SHA256SUMS 2>&1)
if echo "$out" | grep -qx "$d: FAILED open or read"; then
    ok "a missing package fails the check by name"
else
    fail "a missing package fails the check by name"; echo "$out" | sed 's/^/     /'
fi

# --- 2. the archives --------------------------------------------------------

# needs LIB: sets needed (the NEEDED entries, from readelf), newest (the
# newest GLIBC_ symbol version, from objdump -T) and other (any symbol
# version that is no glibc release).
needs() {
    needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ' | sed 's/ $//')
    versions=$(objdump -T "$1" | awk '$0 ~ /\*UND\*/ {v = $(NF - 1); gsub(/[()]/, "", v); if (v != "Base") print v}' | sort -u)
    other=$(echo "$versions" | grep -v '^GLIBC_[0-9][0-9.]*$' | tr '\n' ' ')
    newest=$(echo "$versions" | sed -n 's/^GLIBC_//p' | sort -V | tail -n 1)
}
newest_glibc() { needs "$1"; echo "$newest"; }

host=$(uname -n)
for arch in $archs; do
    dir=$(pkdir $arch)
    u=$tmp/unpacked-$arch
    mkdir -p "$u"
    tar -xzf "$(tgz "$dir" $arch)" -C "$u"
    top_entries=$(tar -tzf "$(tgz "$dir" $arch)" | sed 's|/.*||' | sort -u)
    [ "$top_entries" = "$pkg" ] && ok "$arch archive: one top directory, $pkg/" ||
        { fail "$arch archive: one top directory, $pkg/"; echo "     $top_entries"; }

    # The layout of `cmake --install` under a prefix, with the package
    # directory's files moved to the top.
    ref=$tmp/install-$arch
    cmake --install "$dir" --prefix "$ref" >"$tmp/out" 2>&1 || { cat "$tmp/out"; fail "$arch: cmake --install for comparison"; }
    refpkg=$(sed -n 's/^-- Tcl package directory: //p' "$tmp/out")
    refpkg=${refpkg#"$ref"/}
    (cd "$ref" && find . -type f | sed 's|^\./||' | sed "s|^$refpkg/|TOP/|" | sort) >"$tmp/ref.list"
    (cd "$u/$pkg" && find . -type f | sed 's|^\./||' | sed 's|^\([^/]*\)$|TOP/\1|' | sort) >"$tmp/tgz.list"
    if [ -s "$tmp/ref.list" ] && cmp -s "$tmp/ref.list" "$tmp/tgz.list"; then
        ok "$arch archive: $(wc -l <"$tmp/tgz.list" | tr -d ' ') files, laid out as cmake --install lays them out"
    else
        fail "$arch archive: laid out as cmake --install lays them out"
        diff "$tmp/ref.list" "$tmp/tgz.list" | sed 's/^/     /'
    fi
    # Headers, CMake files and manual pages are the installed files; the
    # kit's path files are relocated (section 4), the binaries stripped.
    differ=""
    while read -r f; do
        case $f in TOP/*|*.pc|*.sh|*.a) continue ;; esac
        cmp -s "$ref/$f" "$u/$pkg/$f" || differ="$differ $f"
    done <"$tmp/ref.list"
    [ -z "$differ" ] && ok "$arch archive: headers, CMake files, manual pages are the installed ones" ||
        fail "$arch archive: files that differ from the install:$differ"

    l=$u/$pkg/$lib
    check "$arch archive: the library exports exactly the public names" sh tests/binary/check-exports.sh "$l"
    needs "$l"
    if [ "$needed" = libc.so.6 ] && [ -z "$other" ] && [ -n "$newest" ] &&
       [ "$(printf '%s\n' "$newest" 2.4 | sort -V | tail -n 1)" = 2.4 ]; then
        ok "$arch archive: the library needs libc.so.6 alone, glibc symbol versions up to $newest"
    else
        fail "$arch archive: the library needs libc.so.6 alone, glibc symbol versions up to 2.4"
        echo "     NEEDED $needed; newest GLIBC_$newest; other versions: $other"
    fi
    if readelf -S "$l" | grep -q '\.debug_\|\.symtab'; then
        fail "$arch archive: the library is stripped"
    else
        ok "$arch archive: the library is stripped"
    fi
    # No build directory, staging directory or host name in any file, nor
    # in the library as built.
    names="$top $dir _CPack_Packages"
    [ ${#host} -ge 6 ] && names="$names $host"
    found=""
    for s in $names; do
        hits=$(grep -rlF "$s" "$u" "$dir/$lib" "$dir/libdictstub$version.a" 2>/dev/null | sed "s|^$u/||" | tr '\n' ' ')
        [ -z "$hits" ] || found="$found [$s: $hits]"
    done
    [ -z "$found" ] && ok "$arch: no build path or host name in the package or the built libraries" ||
        fail "$arch: build paths or host name inside:$found"
done

# --- 3. package require and the examples, in every host ---------------------

# shells ARCH: "label|shell" lines for the interpreters of ARCH.
shells() {
    case $1 in
        amd64)
            echo "tclsh8.6|$tclsh86"
            [ $have84 = 1 ] && echo "tclsh8.4|$h64/bin/tclsh8.4" && echo "threaded tclsh8.4|$hthr/bin/tclsh8.4"
            ;;
        i386)
            echo "i386 8.6 shell|$pk32/tests/i386/hostshell"
            [ $have84 = 1 ] && echo "i386 tclsh8.4|$h32/bin/tclsh8.4"
            ;;
    esac
}
# loaded SHELL TCLLIBPATH: the version required and the file of the Dict
# library the interpreter loaded, on two lines.
probe='if {[catch {package require dict} v]} {puts "no: $v"; exit}
puts $v
foreach l [info loaded] {if {[lindex $l 1] eq "Dict"} {puts [lindex $l 0]}}'
loaded() {
    if [ -n "$2" ]; then
        echo "$probe" | env TCLLIBPATH="$2" "$1" 2>&1
    else
        echo "$probe" | env -u TCLLIBPATH "$1" 2>&1
    fi
}
# The examples and their expected outputs, as stage 70 runs them.
examples() {
    cat <<EOF
wordfreq.txt|wordfreq.tcl
wordfreq-all.txt|wordfreq.tcl $top/examples/data/sample.txt 0
config.txt|config.tcl
config-overrides.txt|config.tcl $top/examples/data/app.conf log.level=debug server.port=7000 server.workers=8 cache.colour=blue verbose
csvgroup.txt|csvgroup.tcl
csvgroup-city.txt|csvgroup.tcl $top/examples/data/people.csv city department
EOF
}
# run_examples SHELL TCLLIBPATH: every example; prints the ones that differ.
run_examples() {
    bad=""
    while IFS='|' read -r want cmd; do
        set -- $cmd
        script=$1; shift
        if env TCLLIBPATH="$ex_path" "$ex_shell" "$top/examples/$script" "$@" </dev/null >"$tmp/ex.out" 2>"$tmp/ex.err" &&
           cmp -s "$tmp/ex.out" "examples/expected/$want" && [ ! -s "$tmp/ex.err" ]; then
            :
        else
            bad="$bad $want"
            head -5 "$tmp/ex.err" | sed 's/^/     stderr: /'
        fi
    done <<EOF
$(examples)
EOF
    [ -z "$bad" ] || { echo "     differ:$bad"; return 1; }
}

for arch in $archs; do
    u=$tmp/unpacked-$arch
    shells $arch >"$tmp/shells"
    while IFS='|' read -r label sh; do
        out=$(loaded "$sh" "$u")
        if [ "$out" = "$version
$u/$pkg/$lib" ]; then
            ok "$arch archive, $label: package require dict $version loads $pkg/$lib from the unpacked directory"
        else
            fail "$arch archive, $label: package require dict loads the unpacked library"; echo "$out" | sed 's/^/     /'
        fi
        ex_shell=$sh ex_path=$u
        if run_examples >"$tmp/out" 2>&1; then
            ok "$arch archive, $label: the $(examples | wc -l | tr -d ' ') examples give their expected output"
        else
            fail "$arch archive, $label: the examples give their expected output"; cat "$tmp/out"
        fi
    done <"$tmp/shells"
done

# --- 4. the client kit of the archives ------------------------------------------

# client_tests LABEL SHELL CLIENTDIR DICTPATH LIBRARY: the client's tests
# with CLIENTDIR and DICTPATH on TCLLIBPATH, and that the client's
# Dict_InitStubs loaded LIBRARY.
client_tests() {
    check "$1: client tests, beside our package" \
        env DICTCLIENT_DIR="$3" TCLLIBPATH="$4 $3" "$2" tests/stages/60-client-kit.tcl
    grep -E '^(Total|---- |FAILED)' "$tmp/out" | sed 's/^/     /'
    out=$(echo 'package require dictclient; foreach l [info loaded] {if {[lindex $l 1] eq "Dict"} {puts [lindex $l 0]}}' |
          env TCLLIBPATH="$4 $3" "$2" 2>&1)
    [ "$out" = "$5" ] && ok "$1: the client's Dict_InitStubs loaded $5" ||
        { fail "$1: the client's Dict_InitStubs loaded $5"; echo "     $out"; }
}

for arch in $archs; do
    u=$tmp/unpacked-$arch
    cb=$tmp/client-cmake-$arch
    set --
    [ $arch = i386 ] && set -- "-DCMAKE_TOOLCHAIN_FILE=$top/cmake/toolchain-i386.cmake"
    if CFLAGS=-Werror cmake -S examples/client -B "$cb" "$@" -DCMAKE_PREFIX_PATH="$u/$pkg" \
           >"$tmp/out" 2>&1 && cmake --build "$cb" >>"$tmp/out" 2>&1 &&
       grep -qxF "dict_DIR:PATH=$u/$pkg/lib/cmake/dict" "$cb/CMakeCache.txt"; then
        ok "$arch archive: the example client builds with find_package(dict) from the unpacked kit"
        shells $arch >"$tmp/shells"
        while IFS='|' read -r label sh; do
            client_tests "$arch archive, $label, CMake client" "$sh" "$cb" "$u" "$u/$pkg/$lib" </dev/null
        done <"$tmp/shells"
    else
        tail -20 "$tmp/out"; fail "$arch archive: the example client builds with find_package(dict) from the unpacked kit"
    fi
done

# pkg-config and dictConfig.sh: their paths follow the unpacked directory.
u=$tmp/unpacked-amd64
pc="env PKG_CONFIG_PATH=$u/$pkg/lib/pkgconfig pkg-config"
real() { (cd "$1" 2>/dev/null && pwd -P); }
pcdir=$(real "$($pc --variable=tclpkgdir dict)")
pcinc=$(real "$($pc --variable=includedir dict)")
if [ "$pcdir" = "$(real "$u/$pkg")" ] && [ -f "$pcinc/dict.h" ] && [ "$($pc --modversion dict)" = "$version" ]; then
    ok "amd64 archive: dict.pc names the unpacked directory (tclpkgdir, includedir)"
else
    fail "amd64 archive: dict.pc names the unpacked directory"; echo "     tclpkgdir $pcdir, includedir $pcinc"
fi
pcclient=$tmp/client-pc
mkdir -p "$pcclient"
echo "package ifneeded dictclient 1.0 [list load [file join \$dir libdictclient1.0.so] Dictclient]" >"$pcclient/pkgIndex.tcl"
if cc -shared -fPIC -fvisibility=hidden -Wall -Wextra -Werror -DUSE_TCL_STUBS -o "$pcclient/libdictclient1.0.so" \
       examples/client/dictclient.c $($pc --cflags --libs dict) >"$tmp/out" 2>&1; then
    ok "amd64 archive: the example client builds with pkg-config --cflags --libs dict"
    client_tests "amd64 archive, tclsh8.6, pkg-config client" "$tclsh86" "$pcclient" "$u" "$u/$pkg/$lib"
else
    cat "$tmp/out"; fail "amd64 archive: the example client builds with pkg-config --cflags --libs dict"
fi

shconfig() {  # VAR=VALUE: the kit's paths after sourcing dictConfig.sh with VAR set
    (eval "$1"; . "$u/$pkg/lib/dictConfig.sh" 2>"$tmp/sh.err" &&
     [ -f "${dict_INCLUDE_SPEC#-I}/dict.h" ] && [ -f "$dict_STUB_LIB_PATH" ] &&
     [ -f "$dict_PACKAGE_DIR/pkgIndex.tcl" ] && [ ! -s "$tmp/sh.err" ])
}
installed_vars=$(grep -o '^dict_[A-Za-z_]*=' "$tmp/install-amd64/lib/dictConfig.sh" | sort)
archive_vars=$(grep -o '^dict_[A-Za-z_]*=' "$u/$pkg/lib/dictConfig.sh" | sort)
if shconfig "dict_BIN_DIR=$u/$pkg/lib" && shconfig "dict_PREFIX=$u/$pkg" &&
   [ -n "$installed_vars" ] && [ "$installed_vars" = "$archive_vars" ]; then
    ok "amd64 archive: dictConfig.sh sets the installed file's variables, to the unpacked files (dict_BIN_DIR or dict_PREFIX)"
else
    fail "amd64 archive: dictConfig.sh names the unpacked files"; cat "$tmp/sh.err"
    echo "     installed: $installed_vars"; echo "     archive: $archive_vars"
fi
(. "$u/$pkg/lib/dictConfig.sh") 2>"$tmp/sh.err"
grep -q 'set dict_PREFIX' "$tmp/sh.err" && ok "amd64 archive: dictConfig.sh says what to set when neither is" ||
    fail "amd64 archive: dictConfig.sh says what to set when neither is"

# --- 5. the Debian packages ------------------------------------------------------

for arch in $archs; do
    dir=$(pkdir $arch)
    d=$(deb "$dir" $arch)
    u=$tmp/unpacked-$arch
    newest=$(newest_glibc "$u/$pkg/$lib")
    f() { dpkg-deb -f "$d" "$1"; }
    desc_lines=$(f Description | wc -l)
    if [ "$(f Package)" = $debname ] && [ "$(f Version)" = "$version" ] && [ "$(f Architecture)" = $arch ] &&
       [ "$(f Depends)" = "libc6 (>= $newest), libtcl8.6" ] && [ "$desc_lines" -ge 3 ] &&
       f Maintainer | grep -q '^[^<>]* <[^<>@ ]*@[^<>@ ]*>$'; then
        ok "$arch .deb: $debname $version $arch, Depends: $(f Depends), a description of $desc_lines lines"
    else
        fail "$arch .deb: metadata"; dpkg-deb -f "$d" | sed 's/^/     /'
    fi
    triplet=$(case $arch in amd64) echo x86_64-linux-gnu ;; i386) echo i386-linux-gnu ;; esac)
    debpkg=/usr/lib/tcltk/$triplet/$pkg
    dpkg-deb -x "$d" "$tmp/deb-$arch"
    if cmp -s "$tmp/deb-$arch$debpkg/$lib" "$u/$pkg/$lib" && [ -f "$tmp/deb-$arch$debpkg/pkgIndex.tcl" ]; then
        ok "$arch .deb: the archive's library, in $debpkg"
    else
        fail "$arch .deb: the archive's library, in $debpkg"; dpkg-deb -c "$d" | sed 's/^/     /'
    fi
done
# The package directory is on the search path of that architecture's Tcl.
dirs_of() { echo 'foreach d $auto_path {puts $d}' | env -u TCLLIBPATH "$1"; }
dirs_of "$tclsh86" | grep -qx /usr/lib/tcltk/x86_64-linux-gnu &&
    ok "/usr/lib/tcltk/x86_64-linux-gnu is on a stock tclsh8.6's auto_path" ||
    fail "/usr/lib/tcltk/x86_64-linux-gnu is on a stock tclsh8.6's auto_path"
if [ $have32 = 1 ]; then
    dirs_of "$pk32/tests/i386/hostshell" | grep -qx /usr/lib/tcltk/i386-linux-gnu &&
        ok "/usr/lib/tcltk/i386-linux-gnu is on the i386 8.6 shell's auto_path" ||
        fail "/usr/lib/tcltk/i386-linux-gnu is on the i386 8.6 shell's auto_path"
fi

if command -v lintian >/dev/null 2>&1; then
    for arch in $archs; do
        d=$(deb "$(pkdir $arch)" $arch)
        if lintian --fail-on error "$d" >"$tmp/lintian" 2>&1; then
            ok "$arch .deb: lintian reports no error ($(grep -c '^W: ' "$tmp/lintian") warnings)"
        else
            fail "$arch .deb: lintian reports no error"
        fi
        grep -E '^[EW]: ' "$tmp/lintian" | sort | uniq | sed 's/^/     /'
    done
elif [ "$(id -u)" = 0 ]; then
    fail "lintian is installed (tests/deps/packaging.txt lists it)"
else
    say "SKIPPED lintian: not installed, and not root to install it"
fi

# --- installing, as root ------------------------------------------------------------
installed=""     # the architecture whose package is installed now, if any
placed=""        # the copy under /usr/local, while it is there
made=""          # the directory made to hold it, if there was none
cleanup() {
    [ -n "$installed" ] && dpkg --purge $debname >/dev/null 2>&1
    [ -n "$placed" ] && rm -rf "$placed"
    [ -n "$made" ] && rm -rf "$made"
    rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

# deb_paths DEB: the paths the package holds, absolute, one a line.
deb_paths() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | sed '/^$/d'; }

# deb_round ARCH SHELL: installs the package of ARCH, checks it from SHELL
# (env -u TCLLIBPATH), runs the checks named after it ($1_extra), purges it
# and checks that exactly its own paths are gone.
deb_round() {
    arch=$1 sh=$2
    d=$(deb "$(pkdir $arch)" $arch)
    triplet=$(case $arch in amd64) echo x86_64-linux-gnu ;; i386) echo i386-linux-gnu ;; esac)
    debpkg=/usr/lib/tcltk/$triplet/$pkg
    deb_paths "$d" >"$tmp/paths"
    : >"$tmp/existed"
    clash=""
    while read -r p; do
        if [ -d "$p" ]; then
            echo "$p" >>"$tmp/existed"
        elif [ -e "$p" ]; then
            clash="$clash $p"
        fi
    done <"$tmp/paths"
    if [ -n "$clash" ]; then
        fail "$arch .deb: its files are not on the system yet (found:$clash; the stage does not overwrite them)"
        return
    fi
    if dpkg -i "$d" >"$tmp/out" 2>&1; then
        installed=$arch
        ok "$arch .deb: dpkg -i $(basename "$d")"
    else
        installed=$arch
        fail "$arch .deb: dpkg -i $(basename "$d")"; sed 's/^/     /' "$tmp/out"
        return
    fi
    dpkg -L $debname | sed '/^\/\.$/d' | sort >"$tmp/listed"
    sort "$tmp/paths" | cmp -s - "$tmp/listed" && ok "$arch .deb: dpkg -L lists the package's $(wc -l <"$tmp/listed" | tr -d ' ') paths" ||
        { fail "$arch .deb: dpkg -L lists the package's paths"; sort "$tmp/paths" | diff - "$tmp/listed" | sed 's/^/     /'; }

    out=$(loaded "$sh" "")
    [ "$out" = "$version
$debpkg/$lib" ] && ok "$arch .deb: a stock shell with no TCLLIBPATH requires dict from $debpkg" ||
        { fail "$arch .deb: a stock shell with no TCLLIBPATH requires dict from $debpkg"; echo "$out" | sed 's/^/     /'; }
    ${arch}_extra

    if dpkg --purge $debname >"$tmp/out" 2>&1; then
        installed=""
        ok "$arch .deb: dpkg --purge $debname"
    else
        fail "$arch .deb: dpkg --purge $debname"; sed 's/^/     /' "$tmp/out"
        return
    fi
    left=""
    while read -r p; do
        if grep -qxF "$p" "$tmp/existed"; then
            [ -d "$p" ] || left="$left (removed: $p)"
        elif [ -e "$p" ]; then
            left="$left $p"
        fi
    done <"$tmp/listed"
    dpkg-query -W $debname >/dev/null 2>&1 && left="$left (dpkg still knows $debname)"
    [ -z "$left" ] && ok "$arch .deb: after the purge none of its paths is left, and the directories that were there before are" ||
        fail "$arch .deb: after the purge:$left"
}

amd64_extra() {
    # A user's run of an example with the installed package.
    if env -u TCLLIBPATH "$tclsh86" examples/wordfreq.tcl >"$tmp/ex.out" 2>&1 && cmp -s "$tmp/ex.out" examples/expected/wordfreq.txt; then
        ok "amd64 .deb: examples/wordfreq.tcl in a stock tclsh8.6"
    else
        fail "amd64 .deb: examples/wordfreq.tcl in a stock tclsh8.6"; head "$tmp/ex.out"
    fi
    # The kit, where a compiler and CMake look by default.
    [ "$(pkg-config --modversion dict 2>&1)" = "$version" ] &&
    [ "$(pkg-config --variable=tclpkgdir dict)" = "$debpkg" ] &&
        ok "amd64 .deb: pkg-config finds dict $version, tclpkgdir $debpkg" ||
        fail "amd64 .deb: pkg-config finds dict $version, tclpkgdir $debpkg"
    cb=$tmp/client-deb
    if CFLAGS=-Werror cmake -S examples/client -B "$cb" >"$tmp/out" 2>&1 &&
       cmake --build "$cb" >>"$tmp/out" 2>&1 && grep -qx 'dict_DIR:PATH=/usr/lib/cmake/dict' "$cb/CMakeCache.txt"; then
        ok "amd64 .deb: the example client builds with find_package(dict) from /usr/lib/cmake/dict"
        client_tests "amd64 .deb, stock tclsh8.6" "$tclsh86" "$cb" "" "$debpkg/$lib"
    else
        tail -20 "$tmp/out"; fail "amd64 .deb: the example client builds with find_package(dict) from /usr/lib/cmake/dict"
    fi

    # Two copies of one version: the one in the directory nearer the front
    # of auto_path is loaded, and /usr/local/lib/tcltk comes before
    # /usr/lib/tcltk/x86_64-linux-gnu.
    local=/usr/local/lib/tcltk
    if [ -e "$local/$pkg" ]; then
        say "SKIPPED the two-copies check: $local/$pkg is there already, and not the stage's to touch"
        return
    fi
    if [ ! -d "$local" ]; then
        made=$local
        while [ ! -d "$(dirname "$made")" ]; do made=$(dirname "$made"); done
        mkdir -p "$local"
    fi
    placed=$local/$pkg
    tar -xzf "$(tgz "$pk64" amd64)" -C "$local"
    out=$(loaded "$tclsh86" "")
    [ "$out" = "$version
$local/$pkg/$lib" ] && ok "amd64 .deb and a copy in $local: a stock tclsh8.6 loads the one in $local" ||
        { fail "amd64 .deb and a copy in $local: a stock tclsh8.6 loads the one in $local"; echo "$out" | sed 's/^/     /'; }
}
i386_extra() {
    out=$(loaded "$tclsh86" "")
    [ "$out" = "$before" ] && ok "i386 .deb: the amd64 tclsh8.6 does not see it" ||
        { fail "i386 .deb: the amd64 tclsh8.6 does not see it"; echo "$out" | sed 's/^/     /'; }
}

if [ "$(id -u)" != 0 ]; then
    say "SKIPPED installing the .deb packages: not root"
elif dpkg-query -W $debname >/dev/null 2>&1; then
    fail "$debname is installed already: the stage leaves it alone (dpkg --purge $debname lets this part run)"
else
    before=$(loaded "$tclsh86" "")
    deb_round amd64 "$tclsh86"
    if [ -n "$placed" ]; then
        # The purge left the other copy whole, and a stock tclsh now loads it.
        missing=""
        for p in $(tar -tzf "$(tgz "$pk64" amd64)" | grep -v '/$'); do
            [ -f "$local/$p" ] || missing="$missing $p"
        done
        out=$(loaded "$tclsh86" "")
        [ -z "$missing" ] && [ "$out" = "$version
$local/$pkg/$lib" ] && ok "the purge left the copy in $local whole, and a stock tclsh8.6 loads it now" ||
            { fail "the purge left the copy in $local whole:$missing"; echo "$out" | sed 's/^/     /'; }
        rm -rf "$placed"; placed=""
        [ -n "$made" ] && { rm -rf "$made"; made=""; }
    fi
    [ $have32 = 1 ] && deb_round i386 "$pk32/tests/i386/hostshell"
    after=$(loaded "$tclsh86" "")
    [ "$after" = "$before" ] && ok "a stock tclsh8.6 finds package dict as before the stage ($(echo "$before" | tail -n 1))" ||
        { fail "a stock tclsh8.6 finds package dict as before the stage"; echo "     before: $before"; echo "     after: $after"; }
fi

# --- 6. the portability check refuses a narrower library -------------------------

narrow=$tmp/narrow
mkdir -p "$narrow"
printf '#include <stdlib.h>\nvoid *dict_probe_newer(void *p, size_t n) { return reallocarray(p, n, 2); }\n' >"$narrow/newer.c"
cc -fPIC -O2 -c "$narrow/newer.c" -o "$narrow/newer.o"
if build_packages "$narrow/build" "-DCMAKE_SHARED_LINKER_FLAGS=-Wl,--no-as-needed -lm $narrow/newer.o"; then
    fail "a library that needs libm and GLIBC_2.26 is refused a package (it was packaged)"
elif grep -q 'NEEDED libm.so.6' "$narrow/build/stage-build.log" &&
     grep -q 'reallocarray needs GLIBC_2.26, newer than GLIBC_2.4' "$narrow/build/stage-build.log" &&
     ! ls "$narrow/build/packages/"*.tar.gz >/dev/null 2>&1; then
    ok "a library that needs libm and GLIBC_2.26 is refused a package, with both named"
else
    fail "a library that needs libm and GLIBC_2.26 is refused a package, with both named"
    tail -20 "$narrow/build/stage-build.log" | sed 's/^/     /'
fi

# --- 7. reproducible ---------------------------------------------------------------------

# same_package A B: byte for byte; else (a file system that lists the
# staging directory in another order) the same members, times and contents.
same_package() {
    cmp -s "$1" "$2" && { echo "byte for byte"; return 0; }
    rm -rf "$tmp/cmpA" "$tmp/cmpB"; mkdir -p "$tmp/cmpA" "$tmp/cmpB"
    case $1 in
        *.deb)
            dpkg-deb -R "$1" "$tmp/cmpA" && dpkg-deb -R "$2" "$tmp/cmpB" || return 1
            lsA=$(dpkg-deb -c "$1" | sort); lsB=$(dpkg-deb -c "$2" | sort) ;;
        *)
            tar -xzf "$1" -C "$tmp/cmpA" && tar -xzf "$2" -C "$tmp/cmpB" || return 1
            lsA=$(tar -tvzf "$1" | sort); lsB=$(tar -tvzf "$2" | sort) ;;
    esac
    [ "$lsA" = "$lsB" ] && diff -r "$tmp/cmpA" "$tmp/cmpB" >/dev/null && echo "same members in another order"
}
# The time the first packages carry: the last commit's (or the fixed one).
mtimes=$(TZ=UTC tar --full-time -tvzf "$(tgz "$pk64" amd64)" | awk '{print $4 " " $5}' | sort -u)
epoch=$(date -u -d "$mtimes UTC" +%s 2>/dev/null)
want_epoch=${SOURCE_DATE_EPOCH:-$commit_time}
case " $want_epoch " in
    *" $epoch "*) ok "every member of the archive carries $(date -u -d "@$epoch" '+%F %T') (the ${SOURCE_DATE_EPOCH:+given time}${SOURCE_DATE_EPOCH:-last commit's date})" ;;
    *) fail "every member of the archive carries the last commit's date ($want_epoch): $mtimes" ;;
esac

for arch in $archs; do
    dir=$(pkdir $arch)
    again=$tmp/again-$arch
    set --
    [ $arch = i386 ] && set -- "-DCMAKE_TOOLCHAIN_FILE=$top/cmake/toolchain-i386.cmake"
    if ! (SOURCE_DATE_EPOCH=${epoch:-${want_epoch%% *}}; export SOURCE_DATE_EPOCH; build_packages "$again" "$@"); then
        tail -20 "$again/stage-build.log"; fail "$arch: a second build at $again"; continue
    fi
    changed=""
    [ "$(sources_sum)" = "$sources_before" ] ||
        changed=" (the sources changed during the stage, so the builds had different sources: run it again)"
    for f in "$lib" "libdictstub$version.a"; do
        cmp -s "$dir/$f" "$again/$f" && ok "$arch: $f of two builds at different paths is the same, byte for byte" ||
            fail "$arch: $f of two builds at different paths is the same, byte for byte$changed"
    done
    for p in "$(tgz "$dir" $arch)" "$(deb "$dir" $arch)"; do
        how=$(same_package "$p" "$again/packages/$(basename "$p")") &&
            ok "$arch: $(basename "$p") of both builds: $how" ||
            fail "$arch: $(basename "$p") of both builds is the same$changed"
    done
done

# A SOURCE_DATE_EPOCH given is what every member and the changelog carry.
sde=$tmp/sde
if SOURCE_DATE_EPOCH=946684800 cpack --config "$pk64/CPackConfig.cmake" -B "$sde" >"$tmp/out" 2>&1; then
    t=$(TZ=UTC tar --full-time -tvzf "$(tgz "$sde" amd64)" | awk '{print $4 " " $5}' | sort -u)
    dt=$(dpkg-deb --fsys-tarfile "$(deb "$sde" amd64)" | TZ=UTC tar --full-time -tv | awk '{print $4 " " $5}' | sort -u)
    cl=$(dpkg-deb --fsys-tarfile "$(deb "$sde" amd64)" | tar -xO ./usr/share/doc/$debname/changelog.gz | gzip -dc | tail -n 1)
    case "$t|$dt|$cl" in
        "2000-01-01 00:00:00|2000-01-01 00:00:00| -- "*"  Sat, 01 Jan 2000 00:00:00 +0000")
            ok "SOURCE_DATE_EPOCH=946684800: every member dated 2000-01-01 00:00:00, and the changelog entry" ;;
        *) fail "SOURCE_DATE_EPOCH=946684800 honoured"; echo "     archive: $t"; echo "     deb: $dt"; echo "     changelog: $cl" ;;
    esac
else
    cat "$tmp/out"; fail "cpack with SOURCE_DATE_EPOCH=946684800"
fi

summary
