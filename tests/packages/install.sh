#!/bin/sh
# The Debian package installed on this machine's system and purged again,
# as the README tells a user (as root: dpkg -i, dpkg --purge), used in
# between from the row's stock shell (its own search path, no TCLLIBPATH):
#
#   install.sh dpkg [HOST...]
#
#  - none of its files is on the system yet (this test overwrites nothing),
#    and tcl-dict is not installed;
#  - dpkg -i; dpkg -L lists exactly the package's paths;
#  - the stock shell requires dict from /usr/lib/tcltk/<triplet>/, and runs
#    an example with it; pkg-config finds the kit where that architecture's
#    pkg-config looks, and find_package(dict) with no hint, the example
#    client so built passing its tests beside the package;
#  - the 8.6 shells of other architectures (the HOSTs) do not see it;
#  - of two copies, the package's and one unpacked from the archive into
#    /usr/local/lib/tcltk, the shell loads the one the README says: the
#    one in the directory nearer the front of auto_path;
#  - dpkg --purge removes every path of the package and nothing else (the
#    directories that were there before stay), leaves the other copy whole,
#    which the shell then loads; once it is removed too, the shell finds
#    package dict as before the test.
#
# Whatever it installed or placed is removed when it ends, however it
# ends.  Without root it is skipped, saying so.
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/packages/facts.sh"

[ "${1:-}" = dpkg ] || die "install.sh: no check \"${1:-}\" (dpkg)"
shift
[ "$(id -u)" = 0 ] || skip "installing the .deb changes the system: it needs root, and this user is not root"
d=$packages/$deb
shell=$DICT_HOST_TCLSH
local=/usr/local/lib/tcltk

# dpkg_run ARG...: dpkg ARG..., its output in $tmp/dpkg.out; while another
# process (a package manager at work elsewhere on the machine) holds dpkg's
# lock, tried again, up to 60 times two seconds apart.
dpkg_run() {
    tries=0
    while ! dpkg "$@" >"$tmp/dpkg.out" 2>&1; do
        grep -q 'lock was locked by another process' "$tmp/dpkg.out" && [ $tries -lt 60 ] || return 1
        tries=$((tries + 1))
        sleep 2
    done
}

installed=""     # set while the package is installed
placed=""        # the copy under $local, while it is there
made=""          # the directory made to hold it, if there was none
cleanup() {
    [ -n "$installed" ] && dpkg_run --purge $debname
    [ -n "$placed" ] && rm -rf "$placed"
    [ -n "$made" ] && rm -rf "$made"
    rm -rf "$tmp"
}
trap cleanup EXIT INT TERM

dpkg-query -W $debname >/dev/null 2>&1 &&
    die "$debname is installed already: this test leaves it alone (dpkg --purge $debname lets it run)"

# The package's paths, absolute; those that are directories on the system
# already, and any other that is there (which stops the test).
dpkg-deb -c "$d" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | sed '/^$/d' | sort >"$tmp/paths"
: >"$tmp/existed"
clash=""
while read -r p; do
    if [ -d "$p" ]; then
        echo "$p" >>"$tmp/existed"
    elif [ -e "$p" ]; then
        clash="$clash $p"
    fi
done <"$tmp/paths"
[ -z "$clash" ] || die "files of $deb are on the system already:$clash (this test overwrites nothing)"

# The other architectures' shells that can be run here, and what they
# find before.
: >"$tmp/others"
for other in "$@"; do
    state=$(host_state "$DICT_HOSTS_ENV_DIR/$other.env")
    if [ "$state" = ready ]; then
        other_shell=$(. "$DICT_HOSTS_ENV_DIR/$other.env" && echo "$DICT_HOST_TCLSH")
        echo "$other $other_shell" >>"$tmp/others"
        loaded "$other_shell" >"$tmp/before-$other"
    else
        say "$other is not here ($state): not asked"
    fi
done
before=$(loaded "$shell")

# --- installed -----------------------------------------------------------------
installed=1
if dpkg_run -i "$d"; then
    ok "dpkg -i $deb"
else
    fail "dpkg -i $deb"; indent <"$tmp/dpkg.out"; summary
fi
dpkg -L $debname | sed '/^\/\.$/d' | sort >"$tmp/listed"
if cmp -s "$tmp/paths" "$tmp/listed"; then
    ok "dpkg -L lists the package's $(wc -l <"$tmp/listed" | tr -d ' ') paths"
else
    fail "dpkg -L lists the package's paths"; diff "$tmp/paths" "$tmp/listed" | indent
fi

out=$(loaded "$shell")
if [ "$out" = "$version
$debpkg/$lib" ]; then
    ok "a stock $DICT_HOST shell requires dict $version from $debpkg"
else
    fail "a stock $DICT_HOST shell requires dict $version from $debpkg"; echo "$out" | indent
fi
if env -u TCLLIBPATH "$shell" "$top/examples/wordfreq.tcl" </dev/null 2>&1 | tr -d '\r' >"$tmp/ex.out" &&
   cmp -s "$tmp/ex.out" "$top/examples/expected/wordfreq.txt"; then
    ok "examples/wordfreq.tcl in the stock shell gives expected/wordfreq.txt"
else
    fail "examples/wordfreq.tcl in the stock shell gives expected/wordfreq.txt"; head "$tmp/ex.out" | indent
fi

# pkg-config as a compiler of the architecture calls it: this machine's
# own when its search path has the architecture's directory.
pcdir=/usr/lib/$triplet/pkgconfig
pc=pkg-config
pkg-config --variable=pc_path pkg-config | tr ':' '\n' | grep -qxF "$pcdir" ||
    pc="env PKG_CONFIG_LIBDIR=$pcdir pkg-config"
if [ "$($pc --modversion dict 2>&1)" = "$version" ] && [ "$($pc --variable=tclpkgdir dict)" = "$debpkg" ]; then
    ok "$pc finds dict $version, tclpkgdir $debpkg"
else
    fail "$pc finds dict $version, tclpkgdir $debpkg"; $pc --print-errors --modversion dict 2>&1 | indent
fi
client=$tmp/client
if build_client "$client" && grep -qx 'dict_DIR:PATH=/usr/lib/cmake/dict' "$client/CMakeCache.txt"; then
    ok "the example client builds with find_package(dict) from /usr/lib/cmake/dict"
    beside "$client" "" "$debpkg"
else
    fail "the example client builds with find_package(dict) from /usr/lib/cmake/dict"; tail -20 "$client.log" | indent
fi

while read -r other other_shell; do
    if loaded "$other_shell" | cmp -s - "$tmp/before-$other"; then
        ok "$other's stock shell does not see it (it finds what it found before)"
    else
        fail "$other's stock shell does not see it"; loaded "$other_shell" | indent
    fi
done <"$tmp/others"

# --- two copies ------------------------------------------------------------------
cat >"$tmp/order.tcl" <<EOF
set a [lsearch -exact \$auto_path $local]
set b [lsearch -exact \$auto_path $(dirname "$debpkg")]
puts [expr {\$a >= 0 && \$b > \$a}]
EOF
if [ -e "$local/$pkg" ]; then
    say "$local/$pkg is there already, and not this test's to touch: two copies not tried"
elif [ "$(env -u TCLLIBPATH "$shell" "$tmp/order.tcl" | tr -d '\r')" != 1 ]; then
    fail "the stock shell searches $local before $(dirname "$debpkg")"
else
    if [ ! -d "$local" ]; then
        made=$local
        while [ ! -d "$(dirname "$made")" ]; do made=$(dirname "$made"); done
        mkdir -p "$local"
    fi
    placed=$local/$pkg
    tar -xzf "$packages/$archive" -C "$local"
    out=$(loaded "$shell")
    if [ "$out" = "$version
$local/$pkg/$lib" ]; then
        ok "the .deb and a copy in $local: the stock shell loads the one in $local, nearer the front of auto_path"
    else
        fail "the .deb and a copy in $local: the stock shell loads the one in $local"; echo "$out" | indent
    fi
fi

# --- purged ------------------------------------------------------------------------
if dpkg_run --purge $debname; then
    installed=""
    ok "dpkg --purge $debname"
else
    fail "dpkg --purge $debname"; indent <"$tmp/dpkg.out"; summary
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
if [ -z "$left" ]; then
    ok "after the purge none of its paths is left, and the directories that were there before are"
else
    fail "after the purge:$left"
fi

if [ -n "$placed" ]; then
    missing=""
    for p in $(tar -tzf "$packages/$archive" | grep -v '/$'); do
        [ -f "$local/$p" ] || missing="$missing $p"
    done
    out=$(loaded "$shell")
    if [ -z "$missing" ] && [ "$out" = "$version
$local/$pkg/$lib" ]; then
        ok "the purge left the copy in $local whole, and the stock shell loads it now"
    else
        fail "the purge left the copy in $local whole:$missing"; echo "$out" | indent
    fi
    rm -rf "$placed"; placed=""
    [ -n "$made" ] && { rm -rf "$made"; made=""; }
fi

after=$(loaded "$shell")
if [ "$after" = "$before" ]; then
    ok "the stock shell finds package dict as before the test ($(echo "$before" | tail -n 1))"
else
    fail "the stock shell finds package dict as before the test"
    echo "before: $before" | indent; echo "after: $after" | indent
fi
summary
