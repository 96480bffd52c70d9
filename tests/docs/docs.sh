#!/bin/sh
# The manual pages doc/dict.n and doc/DictObj.3, against the package that
# the fixture kit.install put in the tree's kit prefix (tests/kit/prefix.sh).
#
#   docs.sh render           both render with groff -man -ww, with nothing
#                            on stderr
#   docs.sh coverage         dict.n has an entry for each of the 19
#                            subcommands that our dict command reports;
#                            DictObj.3 names every function of the exported
#                            table (as include/dict.h declares it) and
#                            Dict_InitStubs in NAME, SYNOPSIS and DESCRIPTION;
#                            its NAME section, which the install rules read
#                            for its links, names exactly the C functions
#                            that the library exports (cmake/exports.map:
#                            Tcl_*, but the command procedure Tcl_*Cmd) and
#                            Dict_InitStubs
#   docs.sh script-examples  the examples of dict.n give the results that
#                            the page states (tests/docs/examples.tcl)
#   docs.sh c-examples       the C examples of DictObj.3 compile, as the page
#                            says, with pkg-config's flags against the kit,
#                            load beside our package and give the results
#                            that the page states
#   docs.sh installed        the pages are installed under share/man/mann
#                            and share/man/man3, and beside DictObj.3 a link
#                            to it for every other name of its NAME section,
#                            so that `man NAME` shows it
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/kit/prefix.sh"
cd "$top" || exit 1
kit_installed
export TCLLIBPATH="$kit_prefix/lib"
. "$top/tests/docs/pages.sh"

case ${1:-} in
render)
    for page in doc/dict.n doc/DictObj.3; do
        if groff -man -ww -Tutf8 "$page" >"$tmp/page.txt" 2>"$tmp/page.err" &&
           [ ! -s "$tmp/page.err" ] && [ -s "$tmp/page.txt" ]; then
            ok "$page renders without warnings"
        else
            fail "$page renders without warnings"; head -20 "$tmp/page.err" | indent
        fi
    done ;;

coverage)
    # The subcommand names as our dict command lists them in its error message.
    names=$(echo 'package require dict; catch {dict -nosuch-} m
        regsub {^.*must be } $m {} m; puts [string map {", or " " " ", " " "} $m]' | "$DICT_HOST_TCLSH")
    count=$(echo $names | wc -w)
    missing=""
    for n in $names; do
        grep -q "^\\\\fBdict $n\\( \\|\\\\f\\)" doc/dict.n || missing="$missing $n"
    done
    if [ "$count" -eq 19 ] && [ -z "$missing" ]; then
        ok "dict.n has an entry for each of the 19 subcommands"
    else
        fail "dict.n has an entry for each of the 19 subcommands ($count names; missing:$missing)"
    fi

    # The functions of the table: the slot fields of DictStubs in dict.h.
    funcs=$(sed -n '/^typedef struct DictStubs/,/} DictStubs;/p' include/dict.h |
            sed -n 's/.*(\*tcl_\([A-Za-z]*\)).*/Tcl_\1/p')
    funcs="$funcs Dict_InitStubs"
    fcount=$(echo $funcs | wc -w)
    missing=""
    name_line=$(sed -n '/^\.SH NAME/{n;p;}' doc/DictObj.3)
    for f in $funcs; do
        echo "$name_line" | grep -q "\\b$f\\b" || missing="$missing $f(NAME)"
        sed -n '/^\.SH SYNOPSIS/,/^\.SH ARGUMENTS/p' doc/DictObj.3 | grep -q "^\\\\fB$f\\\\fR(" ||
            missing="$missing $f(SYNOPSIS)"
        sed -n '/^\.SH DESCRIPTION/,/^\.SH EXAMPLES/p' doc/DictObj.3 | grep -q "^\\\\fB$f\\\\fR " ||
            missing="$missing $f(DESCRIPTION)"
    done
    if [ "$fcount" -eq 12 ] && [ -z "$missing" ]; then
        ok "DictObj.3 describes the 11 table functions and Dict_InitStubs"
    else
        fail "DictObj.3 describes the 11 table functions and Dict_InitStubs ($fcount names; missing:$missing)"
    fi

    exported=$( { sed -n 's/^[[:space:]]*\(Tcl_[A-Za-z]*\);.*/\1/p' cmake/exports.map | grep -v 'Cmd$'
                  echo Dict_InitStubs; } | sort)
    named=$(page_names doc/DictObj.3 | sort)
    if [ -n "$named" ] && [ "$named" = "$exported" ]; then
        ok "the NAME section of DictObj.3 and cmake/exports.map agree: $(echo $named | wc -w) functions"
    else
        fail "the NAME section of DictObj.3 and cmake/exports.map agree"
        echo "exports.map: $(echo $exported)" | indent; echo "NAME: $(echo $named)" | indent
    fi ;;

script-examples)
    if "$DICT_HOST_TCLSH" tests/docs/examples.tcl doc/dict.n >"$tmp/out" 2>&1; then
        ok "$(tail -1 "$tmp/out")"
    else
        fail "examples of dict.n"; indent <"$tmp/out"
    fi ;;

c-examples)
    # Block 1 is a complete extension; block 2 a fragment, run here as the
    # body of a command.
    awk -v dir="$tmp" '/^\.CS$/ {n++; inside = 1; next} /^\.CE$/ {inside = 0; next}
        inside && n == 1 {print > (dir "/tally.c")} inside && n == 2 {print > (dir "/fragment.txt")}' doc/DictObj.3
    sed -i 's/\\e/\\/g; s/\\-/-/g; s/\\&//g' "$tmp/tally.c" "$tmp/fragment.txt"
    {
        echo '#define USE_TCL_STUBS 1'
        echo '#include <tcl.h>'
        echo '#include <dict.h>'
        echo 'static int FragmentCmd(ClientData cd, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]) {'
        echo '    (void) cd; (void) objc; (void) objv;'
        cat "$tmp/fragment.txt"
        echo '    return TCL_OK;'
        echo '}'
        echo 'int Fragment_Init(Tcl_Interp *interp) {'
        echo '    if (Tcl_InitStubs(interp, "8.4", 0) == NULL || Dict_InitStubs(interp, "8.5", 0) == NULL) return TCL_ERROR;'
        echo '    Tcl_CreateObjCommand(interp, "fragment", FragmentCmd, NULL, NULL);'
        echo '    return TCL_OK;'
        echo '}'
    } >"$tmp/fragment.c"
    host_compilers
    pkgflags=$(kit_pc --cflags --libs dict)
    for ex in tally fragment; do
        # the page's command line, with warnings made errors
        # shellcheck disable=SC2086
        if $cc -shared -fPIC -Wall -Werror $ldflags "$tmp/$ex.c" $pkgflags -o "$tmp/lib$ex.so" 2>"$tmp/cc.err"; then
            ok "DictObj.3 example $ex compiles with pkg-config's flags"
        else
            fail "DictObj.3 example $ex compiles with pkg-config's flags"; indent <"$tmp/cc.err"
        fi
    done
    out=$(cat <<EOF | "$DICT_HOST_TCLSH" 2>&1
load $tmp/libtally.so Tally
load $tmp/libfragment.so Fragment
puts [tally {a 1 b 2 c 39}]
puts [list [catch {tally {a x}} m] \$m]
set c [fragment]
puts [list [dict size \$c] [dict get \$c server port] [dict size [dict get \$c server]]]
puts [expr {[lsearch -exact [info loaded] [list $kit_library Dict]] >= 0}]
EOF
)
    want='42
1 {expected integer but got "x"}
1 8080 1
1'
    if [ "$out" = "$want" ]; then
        ok "DictObj.3 examples load beside our package and give the stated results"
    else
        fail "DictObj.3 examples load beside our package and give the stated results"
        echo "$out" | indent
    fi ;;

installed)
    for page in mann/dict.n man3/DictObj.3; do
        if cmp -s "doc/$(basename "$page")" "$kit_prefix/share/man/$page"; then
            ok "$(basename "$page") installed under share/man/$(dirname "$page")"
        else
            fail "$(basename "$page") installed under share/man/$(dirname "$page")"
        fi
    done
    man3=$kit_prefix/share/man/man3
    page_links "$man3" "" symlink
    if [ "$links" -gt 0 ] && [ -z "$bad" ]; then
        ok "share/man/man3 has a link to DictObj.3 for each of the $links other names of its NAME section"
    else
        fail "share/man/man3 has a link to DictObj.3 for each other name of its NAME section (not:$bad)"
        ls -l "$man3" | indent
    fi
    if ! command -v man >/dev/null 2>&1; then
        [ "$(id -u)" = 0 ] && die "man is not installed (tests/deps/kit-and-docs.txt lists man-db)"
        say "man is not installed, and this user is not root to install it: man NAME not tried"
    else
        unfound=""
        for name in $(page_names doc/DictObj.3); do
            where=$(man -M "$kit_prefix/share/man" -w "$name" 2>/dev/null)
            [ "$where" = "$man3/DictObj.3" ] || unfound="$unfound $name ($where)"
        done
        if [ -z "$unfound" ]; then
            ok "man -M PREFIX/share/man NAME finds DictObj.3 for each name of its NAME section"
        else
            fail "man -M PREFIX/share/man NAME finds DictObj.3 for each name of its NAME section; not for:$unfound"
        fi
    fi ;;

*)
    die "docs.sh: no check \"${1:-}\"" ;;
esac
summary
