#!/bin/sh
# On Tcl 9 (the row's host: Debian 13's tclsh9.0, in its root), which has a
# dict command of its own, the package refuses to load, with a message that
# says why, and the interpreter goes on -- every way a user may come to it:
#
#   tcl9.sh installed   the .deb installed with apt-get into a fresh copy of
#                       the host's root, where Tcl 9 searches the directory
#                       of Debian's Tcl 8.6 packages too: package require
#                       dict refuses in tclsh9.0, and in the root's
#                       tclsh8.6 beside it loads the package
#   tcl9.sh multi       the one directory for every platform on TCLLIBPATH
#                       (the fixture multi-archive): package require dict
#                       refuses
#   tcl9.sh load        load of the library itself fails with an error (the
#                       interpreter's stub table is not an 8.x one)
#
# In each, the script goes on after the error and ends normally: no crash,
# no output on stderr.  The tree is the packages tree of amd64.
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/hosts/roots.sh"
[ "${1:-}" = installed ] && root_session "$@"
. "$top/tests/packages/facts.sh"
shell=$DICT_HOST_TCLSH
refusal="package dict $version is for Tcl 8.x (8.4 and later), not Tcl 9.*, which has a dict command of its own: use that one, without package require dict"

# refuses NAME SHELL SCRIPT PATTERN [ENV...]: SCRIPT, which catches the
# error of its first command and prints it, then goes on to print "went
# on", gives a message matching PATTERN, exits 0 and writes nothing to
# stderr.
refuses() {
    name=$1 in=$2 script=$3 pattern=$4
    shift 4
    printf '%s\n' "if {[catch {$script} m]} {puts \"error: \$m\"} else {puts \"no error: \$m\"}" \
        'puts "went on"' >"$tmp/refuse.tcl"
    env "$@" "$in" "$tmp/refuse.tcl" >"$tmp/refuse.out" 2>"$tmp/refuse.err" </dev/null
    status=$?
    first=$(head -n 1 "$tmp/refuse.out")
    case $first in
        "error: "$pattern)
            if [ $status = 0 ] && [ "$(sed -n 2p "$tmp/refuse.out")" = "went on" ] && [ ! -s "$tmp/refuse.err" ]; then
                ok "$name: ${first#error: }"
                return
            fi ;;
    esac
    fail "$name (status $status)"
    indent <"$tmp/refuse.out"; sed 's/^/     stderr: /' "$tmp/refuse.err"
}

case ${1:-} in
installed)
    base=$(root_of "$DICT_HOSTS_ENV_DIR/$DICT_HOST.env")
    root=$tmp/root
    root_copy "$base" "$root" || die "a copy of $base"
    shell_in_root "$DICT_HOSTS_ENV_DIR/$DICT_HOST.env" "$root" || die "$root_why"
    if in_root "$root" apt-get install -y "$packages/$deb" >"$tmp/apt.out" 2>&1; then
        ok "apt-get install ./$deb in a copy of the root of Debian $(cat "$root/etc/debian_version")"
    else
        fail "apt-get install ./$deb in a copy of the root"; tail -n 20 "$tmp/apt.out" | indent; summary
    fi
    refuses "tclsh9.0 with the package installed: package require dict refuses" \
        "$root_shell" "package require dict" "$refusal" -u TCLLIBPATH
    refuses "tclsh9.0: package require dict 8.5 refuses alike" \
        "$root_shell" "package require dict 8.5" "$refusal" -u TCLLIBPATH
    printf '#!/bin/sh\nexec sh %s %s /usr/bin/tclsh8.6 "$@"\n' "$top/tests/hosts/chroot.sh" "$root" >"$tmp/tclsh8.6"
    chmod +x "$tmp/tclsh8.6"
    out=$(loaded "$tmp/tclsh8.6")
    if [ "$out" = "$version
$debpkg/$lib" ]; then
        ok "beside it the root's tclsh8.6 requires dict $version from $debpkg"
    else
        fail "beside it the root's tclsh8.6 requires dict $version from $debpkg"; echo "$out" | indent
    fi ;;
multi)
    multi=$(cd "$DICT_HOSTS_ENV_DIR/.." && pwd)/multi/unpacked
    [ -f "$multi/$pkg/pkgIndex.tcl" ] || die "the multi-platform directory is not unpacked (fixture multi-archive)"
    refuses "tclsh9.0 with the one directory for every platform: package require dict refuses" \
        "$shell" "package require dict" "$refusal" TCLLIBPATH="$multi" ;;
load)
    refuses "tclsh9.0: load of $lib fails" \
        "$shell" "load $DICT_LIBRARY Dict" "*stubs*" -u TCLLIBPATH ;;
*)
    die "tcl9.sh: no check \"${1:-}\" (installed, multi, load)" ;;
esac
summary
