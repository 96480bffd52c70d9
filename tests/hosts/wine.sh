#!/bin/sh
# Runs a Windows program of a host under wine, headless, with the host's
# own wine prefix and home below its prefix: the EMULATOR of the Windows
# hosts (tests/hosts/hosts.cmake).
#
#   DICT_HOST_PREFIX=PREFIX sh tests/hosts/wine.sh PROGRAM ARGS...
#   DICT_HOST_PREFIX=PREFIX sh tests/hosts/wine.sh --wait
#
# DICT_HOST_PREFIX is exported by tests/harness/run.sh and set by the
# host's launcher.  PREFIX/wine is the wine prefix (made by the provider,
# tcl84-windows.sh), PREFIX/home the home directory, and PREFIX/bin, where
# the host's tcl84.dll is, on the DLL search path of every program.  The
# temporary directory, where the wine server keeps its socket (which it
# would leave in /tmp), is PREFIX.tmp beside the prefix, so that the
# prefix holds no file that comes and goes with the server.  The
# program's exit status is wine's.  --wait waits until the last program of
# the prefix has ended and its wine server is gone.
#
# No display: WINEDEBUG=-all keeps wine's own diagnostics off the
# program's output, and no installer is offered for wine's .NET and HTML
# engines (WINEDLLOVERRIDES).
prefix=${DICT_HOST_PREFIX:?wine.sh: DICT_HOST_PREFIX (the prefix of the host) is not set}
command -v wine >/dev/null 2>&1 || {
    echo "wine.sh: no wine (Debian: wine wine32:i386 wine64)" >&2; exit 127; }
mkdir -p "$prefix/home" "$prefix.tmp" || exit 1
export WINEPREFIX="$prefix/wine" HOME="$prefix/home" TMPDIR="$prefix.tmp" WINEDEBUG=-all \
       WINEDLLOVERRIDES="mscoree,mshtml=" WINEPATH="$prefix/bin"
unset DISPLAY WAYLAND_DISPLAY
if [ "${1:-}" = --wait ]; then
    exec wineserver -w
fi
exec wine "$@"
