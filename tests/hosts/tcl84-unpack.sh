# The Tcl 8.4.20 source of the providers of the 8.4 hosts (sourced by
# tcl84-source.sh and tcl84-windows.sh, after lib.sh).  It is the source
# of Tcl 8.4.20 as in the release tarball tcl8.4.20-src.tar.gz that the
# Tcl project publishes: that tarball, or the directory it unpacks to,
# named by TCL84_SRC, else ../shared/hosts/tcl8.4.20-src.tar.gz beside the
# project.
#
#   tcl84_source_check SUBDIR   before anything is built: without the
#                               source beside the project the host cannot
#                               be had (77); a TCL84_SRC that does not
#                               exist, or a source that is not Tcl
#                               8.4.20's or lacks SUBDIR/configure (unix,
#                               win), fails (1), naming what was given and
#                               what it holds
#   tcl84_source_unpack DIR     the checked source, unpacked (or copied:
#                               a directory given is never built in) into
#                               DIR; tcl84_tree is then its top directory

tcl84_src=${TCL84_SRC:-$top/../shared/hosts/tcl8.4.20-src.tar.gz}
if [ -n "${TCL84_SRC:-}" ]; then
    tcl84_given="TCL84_SRC ($TCL84_SRC)"
else
    tcl84_given=$tcl84_src
fi

# tcl84_refuse TEXT: the source given is not one to build.
tcl84_refuse() {
    echo "$(basename "$0" .sh): $tcl84_given $*; set TCL84_SRC to the source of Tcl 8.4.20," \
        "the release tarball tcl8.4.20-src.tar.gz of the Tcl project or the directory it unpacks to" >&2
    exit 1
}

tcl84_source_check() {
    if [ ! -e "$tcl84_src" ]; then
        [ -z "${TCL84_SRC:-}" ] ||
            tcl84_refuse "does not exist"
        unavailable "no Tcl 8.4.20 source at $tcl84_src (the release tarball tcl8.4.20-src.tar.gz of the Tcl project: put it there, or set TCL84_SRC to it or to the directory it unpacks to)"
    fi
    # tcl84_top: the source's top, "" or "NAME/" (one level down).
    if [ -d "$tcl84_src" ]; then
        if [ -f "$tcl84_src/generic/tcl.h" ]; then
            tcl84_top=""
        else
            tcl84_top=$(cd "$tcl84_src" && ls -d ./*/generic/tcl.h 2>/dev/null | sed -n '1s|^\./\([^/]*/\).*|\1|p')
            [ -n "$tcl84_top" ] ||
                tcl84_refuse "is a directory without generic/tcl.h (nor */generic/tcl.h): no Tcl source"
        fi
        tcl84_has() { [ -f "$tcl84_src/$tcl84_top$1" ]; }
        tcl84_read() { cat "$tcl84_src/$tcl84_top$1"; }
    else
        tar -tzf "$tcl84_src" >"$tmp/tcl84.list" 2>"$tmp/tcl84.err" ||
            tcl84_refuse "is neither a directory nor a gzip'd tar archive (tar: $(sed '/^$/d' "$tmp/tcl84.err" | head -n 1))"
        tcl84_top=$(sed -n 's|^\(\([^/]*/\)\{0,1\}\)generic/tcl\.h$|\1|p' "$tmp/tcl84.list" | head -n 1)
        grep -q "^${tcl84_top}generic/tcl\.h$" "$tmp/tcl84.list" ||
            tcl84_refuse "is a tar archive without generic/tcl.h: no Tcl source (it begins with $(head -n 3 "$tmp/tcl84.list" | tr '\n' ' '))"
        tcl84_has() { grep -q "^$tcl84_top$1\$" "$tmp/tcl84.list"; }
        tcl84_read() { tar -xzOf "$tcl84_src" "$tcl84_top$1"; }
    fi
    tcl84_level=$(tcl84_read generic/tcl.h |
        sed -n 's/^#[ 	]*define[ 	]*TCL_PATCH_LEVEL[ 	]*"\([^"]*\)".*/\1/p')
    [ -n "$tcl84_level" ] ||
        tcl84_refuse "has a generic/tcl.h that defines no TCL_PATCH_LEVEL: no Tcl source"
    [ "$tcl84_level" = 8.4.20 ] ||
        tcl84_refuse "is the source of Tcl $tcl84_level (its generic/tcl.h: TCL_PATCH_LEVEL \"$tcl84_level\"), not of 8.4.20"
    tcl84_has "$1/configure" || tcl84_refuse "is Tcl 8.4.20's source without $1/configure"
}

tcl84_source_unpack() {
    if [ -d "$tcl84_src" ]; then
        cp -R "$tcl84_src/$tcl84_top." "$1/tcl84" && tcl84_tree=$1/tcl84
    else
        tar -xzf "$tcl84_src" -C "$1" && tcl84_tree=$1/${tcl84_top%/}
    fi
}
