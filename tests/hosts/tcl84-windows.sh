#!/bin/sh
# Provider of a real Tcl 8.4.20 for Windows, built from its source tarball
# with mingw-w64 into PREFIX (bin/tclsh84.exe and tcl84.dll, lib/libtcl84.a,
# lib/libtclstub84.a, lib/tclConfig.sh, include/tcl.h), run by wine with a
# prefix of its own (PREFIX/wine, see wine.sh), once: a prefix that
# already has its shell and its wine prefix is reused.
#
#   sh tests/hosts/tcl84-windows.sh PREFIX win32|win64
#
# The source is Tcl 8.4.20's, as for tcl84-source.sh (tcl84-unpack.sh:
# $TCL84_SRC, else ../shared/hosts/tcl8.4.20-src.tar.gz, checked before
# anything is built).  Without it, the cross compiler or wine, the host
# cannot be had (exit 77, the reason on stderr).  A source that is no Tcl
# 8.4.20, or a build that fails, exits 1 with the reason (and the tail of
# the build's log).
#
# What the Windows build of this source needs beyond its configure:
#  - configure is given the resource compiler only (RC=): its compiler
#    check looks for `conftest` where mingw writes conftest.exe, and with
#    RC it knows the build is a cross build and picks CC, AR and RANLIB;
#  - current mingw-w64 headers define EXCEPTION_REGISTRATION, which 8.4
#    defines for itself: Tcl's own is renamed;
#  - a source with udp commands (generic/udp_tcl.c; the release tarball
#    has none) compiles them in only by unix/Makefile.in: here they are
#    added, with ws2_32 and a Windows version (_WIN32_WINNT) that declares
#    inet_pton;
#  - tcl84.dll is made before the rest: with make -j, the static-archive
#    rule can overwrite its import library libtcl84.a;
#  - -static-libgcc, or the i686 tcl84.dll would need libgcc_s_dw2-1.dll;
#  - -fwrapv, as for every 8.4 build with gcc 12 (tcl84-source.sh).
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/hosts/tcl84-unpack.sh"
prefix=${1:?usage: tcl84-windows.sh PREFIX win32|win64}
arch=${2:?usage: tcl84-windows.sh PREFIX win32|win64}
here=$top/tests/hosts

case $arch in
    win32) triplet=i686-w64-mingw32 package=gcc-mingw-w64-i686 conf="" ;;
    win64) triplet=x86_64-w64-mingw32 package=gcc-mingw-w64-x86-64 conf="--enable-64bit" ;;
    *) echo "tcl84-windows: unknown architecture '$arch'" >&2; exit 1 ;;
esac

needs_tool "$triplet-gcc" "no $triplet-gcc, the mingw-w64 cross compiler (Debian: $package)"
needs_tool wine "no wine to run Windows programs (Debian: wine wine32:i386 wine64)"

# The wine prefix: made on first use (10-16 s), and fully written before
# any test starts (wineserver -w waits until the last wine process ends).
wine_prefix() {
    [ -f "$prefix/wine/system.reg" ] && return 0
    DICT_HOST_PREFIX=$prefix sh "$here/wine.sh" wineboot --init >"$prefix.wine.log" 2>&1 &&
        DICT_HOST_PREFIX=$prefix sh "$here/wine.sh" --wait >>"$prefix.wine.log" 2>&1 &&
        [ -f "$prefix/wine/system.reg" ] ||
        { tail -n 20 "$prefix.wine.log" >&2; echo "tcl84-windows: making the wine prefix $prefix/wine FAILED" >&2; exit 1; }
}

if [ -f "$prefix/bin/tclsh84.exe" ] && [ -f "$prefix/lib/tclConfig.sh" ]; then
    wine_prefix
    exit 0
fi
tcl84_source_check win

mkdir -p "$(dirname "$prefix")" || exit 1
log=$prefix.log
(
    set -e
    tcl84_source_unpack "$tmp"
    cd "$tcl84_tree/win"
    sed -i 's/EXCEPTION_REGISTRATION/TCL_EXCEPTION_REGISTRATION/g' tclWin32Dll.c tclWinFCmd.c tclWinChan.c
    if [ -f ../generic/udp_tcl.c ]; then
        sed -i -e 's/^\(\ttclVar\.\$(OBJEXT)\)$/\1 \\\n\tudp_tcl.$(OBJEXT)/' \
               -e 's/^\(LIBS\t\t= @LIBS@\)$/\1 -lws2_32/' Makefile.in
        grep -q 'udp_tcl\.\$(OBJEXT)' Makefile.in && grep -q -- '-lws2_32' Makefile.in
        cat >>Makefile.in <<'EOF'

udp_tcl.${OBJEXT}: udp_tcl.c
	$(CC) -c $(CC_SWITCHES) -DBUILD_tcl -DPACKAGE_NAME=\"udp\" -DPACKAGE_VERSION=\"1.0.10\" @DEPARG@ $(CC_OBJNAME)
EOF
    fi
    RC=$triplet-windres CFLAGS="-O2 -fwrapv -D_WIN32_WINNT=0x0600" LDFLAGS=-static-libgcc \
        sh ./configure --host="$triplet" --build=x86_64-pc-linux-gnu --prefix="$prefix" \
        --enable-shared $conf
    make tcl84.dll
    make -j"$jobs"
    make install
) >"$log" 2>&1
status=$?
[ $status -eq 0 ] && [ -f "$prefix/bin/tclsh84.exe" ] ||
    build_failed "$log" "$prefix" "tcl84-windows: building Tcl 8.4.20 for $arch"
wine_prefix
