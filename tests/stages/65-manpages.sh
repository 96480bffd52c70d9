#!/bin/sh
# Stage: the manual pages doc/dict.n and doc/DictObj.3.
#
#  - both render with groff -man -ww -Tutf8 with nothing on stderr;
#  - dict.n has an entry for each of the 19 subcommands that our dict
#    command reports, and DictObj.3 names every function of the exported
#    table (as include/dict.h declares it) and Dict_InitStubs, in NAME,
#    SYNOPSIS and DESCRIPTION;
#  - the examples of dict.n run against our package with the results that
#    the page states (65-manpages.tcl);
#  - the C examples of DictObj.3 compile, as the page says, against the
#    installed kit with pkg-config, load beside our package and give the
#    results that the page states;
#  - the pages are installed under share/man/mann and share/man/man3.
# Exits non-zero on any failure.
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top" || exit 1
jobs=$(nproc 2>/dev/null || echo 2)
tclsh=${TCLSH:-tclsh}
build=$top/build-manpages
. "$top/tests/support/stagelib.sh"
stage_begin "manual pages"
prefix=$tmp/prefix

# --- rendering --------------------------------------------------------------
for page in doc/dict.n doc/DictObj.3; do
    if groff -man -ww -Tutf8 "$page" >"$tmp/page.txt" 2>"$tmp/page.err" &&
       [ ! -s "$tmp/page.err" ] && [ -s "$tmp/page.txt" ]; then
        ok "$page renders without warnings"
    else
        fail "$page renders without warnings"; head -20 "$tmp/page.err" | sed 's/^/     /'
    fi
done

# --- the package, built and installed --------------------------------------
rm -rf "$build"
if ! { cmake -S . -B "$build" -DDICT_BUILD_TESTS=OFF >"$tmp/log" 2>&1 &&
       cmake --build "$build" -j"$jobs" >>"$tmp/log" 2>&1 &&
       cmake --install "$build" --prefix "$prefix" >>"$tmp/log" 2>&1; }; then
    cat "$tmp/log"; fail "build and install"; summary
fi
ok "build and install"
if cmp -s doc/dict.n "$prefix/share/man/mann/dict.n" &&
   cmp -s doc/DictObj.3 "$prefix/share/man/man3/DictObj.3"; then
    ok "pages installed under share/man/mann and share/man/man3"
else
    fail "pages installed under share/man/mann and share/man/man3"
fi
export TCLLIBPATH="$prefix/lib"

# --- coverage -----------------------------------------------------------------
# The subcommand names as our dict command lists them in its error message.
names=$(echo 'package require dict; catch {dict -nosuch-} m
    regsub {^.*must be } $m {} m; puts [string map {", or " " " ", " " "} $m]' | "$tclsh")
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

# --- the examples of dict.n -------------------------------------------------
if "$tclsh" tests/stages/65-manpages.tcl doc/dict.n >"$tmp/out" 2>&1; then
    ok "$(tail -1 "$tmp/out")"
else
    fail "examples of dict.n"; grep -v ' costs ' "$tmp/out" | sed 's/^/     /'
fi

# --- the C examples of DictObj.3 ----------------------------------------------
# Block 1 is a complete extension; block 2 a fragment, run here as the body
# of a command.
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
pkgflags=$(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs dict)
for ex in tally fragment; do
    # the page's command line, with warnings made errors
    if cc -shared -fPIC -Wall -Werror "$tmp/$ex.c" $pkgflags -o "$tmp/lib$ex.so" 2>"$tmp/cc.err"; then
        ok "DictObj.3 example $ex compiles with pkg-config's flags"
    else
        fail "DictObj.3 example $ex compiles with pkg-config's flags"; sed 's/^/     /' "$tmp/cc.err"
    fi
done
out=$(cat <<EOF | "$tclsh" 2>&1
load $tmp/libtally.so Tally
load $tmp/libfragment.so Fragment
puts [tally {a 1 b 2 c 39}]
puts [list [catch {tally {a x}} m] \$m]
set c [fragment]
puts [list [dict size \$c] [dict get \$c server port] [dict size [dict get \$c server]]]
puts [expr {[lsearch -glob [info loaded] "*/libdict8.5.3.so Dict"] >= 0}]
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
    echo "$out" | sed 's/^/     /'
fi

summary
