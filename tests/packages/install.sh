#!/bin/sh
# The Debian package installed as a user installs it, with apt-get, which
# resolves its Depends -- into a fresh copy of a clean Debian root, never
# into this machine -- used there from the row's host's stock shell (its
# own search path, no TCLLIBPATH), and purged again:
#
#   install.sh dpkg ROOTHOST [HOST...]
#
# ROOTHOST is the host whose root is copied: that of the Debian release the
# package is for (tests/hosts/hosts.cmake, DICT_DEB_ROOT), or the row's
# host's own root; HOSTs are the 8.6 hosts of other architectures.  The
# copy (tests/hosts/roots.sh) is an overlay on the root, gone when the test
# ends however it ends: the root, this machine's dpkg and its Tcl
# directories stay as they are, and two runs at once each have their own.
# In the copy:
#
#  - none of the package's files is there yet, and tcl-dict is not
#    installed;
#  - apt-get install ./DEB; dpkg -L lists exactly the package's paths;
#  - the host's stock shell -- its binary, with the copy's Tcl library of
#    its architecture and the copy's packages; one of another CPU under
#    qemu -- requires dict from /usr/lib/tcltk/<triplet>/, and runs an
#    example with it; pkg-config finds the kit where that architecture's
#    pkg-config looks; where the root has a compiler for the architecture
#    (amd64, and i386 with gcc -m32), find_package(dict) with no hint, the
#    example client so built passing its tests beside the package;
#  - the 8.6 shells of other architectures whose Tcl the copy has (the
#    HOSTs) do not see it;
#  - of two copies, the package's and one unpacked from the archive into
#    /usr/local/lib/tcltk, the shell loads the one the README says: the
#    one in the directory nearer the front of auto_path;
#  - apt-get purge removes every path of the package and nothing else (the
#    directories that were there before stay), leaves the other copy
#    whole, which the shell then loads; once it is removed too, the shell
#    finds package dict as before the test.
#
# Skipped, saying so, without root (chroot and the copy's mounts need it)
# or when the root's host is not here.
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/hosts/roots.sh"
root_session "$@"
. "$top/tests/packages/facts.sh"

[ "${1:-}" = dpkg ] || die "install.sh: no check \"${1:-}\" (dpkg)"
roothost=${2:?usage: install.sh dpkg ROOTHOST [HOST...]}
shift 2
rootenv=$DICT_HOSTS_ENV_DIR/$roothost.env
state=$(host_state "$rootenv")
[ "$state" = ready ] || skip "the root of $roothost, which the package is installed into a copy of, is not here (${state:-not provided})"
base=$(root_of "$rootenv")
[ -d "$base" ] || die "$roothost names no root ($base)"
root=$tmp/root
root_copy "$base" "$root" || die "a copy of $base"
local=/usr/local/lib/tcltk

shell_in_root "$DICT_HOSTS_ENV_DIR/$DICT_HOST.env" "$root" ||
    die "$DICT_HOST's shell cannot run in a copy of $roothost's root: $root_why"
shell=$root_shell
say "in a copy of $base (Debian $(cat "$root/etc/debian_version")), $DICT_HOST's shell: $(tail -n 1 "$shell" | sed 's/^exec //')"

in_root "$root" dpkg-query -W $debname >/dev/null 2>&1 &&
    die "$debname is installed in $base already: a clean root has it not"

# The package's paths, absolute; those that are directories in the root
# already, and any other that is there (which stops the test).
dpkg-deb -c "$packages/$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | sed '/^$/d' | sort >"$tmp/paths"
: >"$tmp/existed"
clash=""
while read -r p; do
    if [ -d "$root$p" ]; then
        echo "$p" >>"$tmp/existed"
    elif [ -e "$root$p" ] || [ -L "$root$p" ]; then
        clash="$clash $p"
    fi
done <"$tmp/paths"
[ -z "$clash" ] || die "files of $deb are in the root already:$clash"

# The other architectures' shells that run in the copy, and what they
# find before.
: >"$tmp/others"
for other in "$@"; do
    state=$(host_state "$DICT_HOSTS_ENV_DIR/$other.env")
    if [ "$state" != ready ]; then
        say "$other is not here ($state): not asked"
    elif shell_in_root "$DICT_HOSTS_ENV_DIR/$other.env" "$root"; then
        loaded "$root_shell" >"$tmp/before-$other"
        # It answers: a version, or the package mechanism's refusal.
        if grep -Eq "^([0-9]|no: can't find package dict)" "$tmp/before-$other"; then
            echo "$other $root_shell" >>"$tmp/others"
        else
            fail "$other's shell runs in the copy"; indent <"$tmp/before-$other"
        fi
    else
        say "$other not asked: $root_why"
    fi
done
before=$(loaded "$shell")

# --- installed -----------------------------------------------------------------
if in_root "$root" apt-get install -y "$packages/$deb" >"$tmp/apt.out" 2>&1 &&
   in_root "$root" dpkg-query -W -f='${Status}' $debname | grep -q 'install ok installed'; then
    ok "apt-get install ./$deb in the root: $(grep -c '^Setting up' "$tmp/apt.out") package(s) set up"
else
    fail "apt-get install ./$deb in the root"; tail -n 20 "$tmp/apt.out" | indent; summary
fi
in_root "$root" dpkg -L $debname | sed '/^\/\.$/d' | sort >"$tmp/listed"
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

# pkg-config as a compiler of the architecture calls it: the root's own
# when its search path has the architecture's directory.
pcdir=/usr/lib/$triplet/pkgconfig
pc="pkg-config"
in_root "$root" pkg-config --variable=pc_path pkg-config | tr ':' '\n' | grep -qxF "$pcdir" ||
    pc="env PKG_CONFIG_LIBDIR=$pcdir pkg-config"
# shellcheck disable=SC2086
if [ "$(in_root "$root" $pc --modversion dict 2>&1)" = "$version" ] &&
   [ "$(in_root "$root" $pc --variable=tclpkgdir dict)" = "$debpkg" ]; then
    ok "$pc finds dict $version, tclpkgdir $debpkg"
else
    fail "$pc finds dict $version, tclpkgdir $debpkg"; in_root "$root" $pc --print-errors --modversion dict 2>&1 | indent
fi
case $arch in
    amd64|i386)
        client=$tmp/client
        # shellcheck disable=SC2086
        if in_root "$root" sh -c "CFLAGS=-Werror cmake -S '$client_src' -B '$client' $host_toolchain &&
                                  cmake --build '$client'" >"$client.log" 2>&1 &&
           grep -qx 'dict_DIR:PATH=/usr/lib/cmake/dict' "$client/CMakeCache.txt"; then
            ok "the example client builds in the root with find_package(dict) from /usr/lib/cmake/dict"
            own_shell=$DICT_HOST_TCLSH DICT_HOST_TCLSH=$shell
            beside "$client" "" "$debpkg"
            DICT_HOST_TCLSH=$own_shell
        else
            fail "the example client builds in the root with find_package(dict) from /usr/lib/cmake/dict"
            tail -20 "$client.log" | indent
        fi ;;
    *)
        say "the root has no compiler for $arch: the example client is not built there" ;;
esac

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
if [ -e "$root$local/$pkg" ]; then
    fail "$local/$pkg is in a clean root already"
elif [ "$(env -u TCLLIBPATH "$shell" "$tmp/order.tcl" | tr -d '\r')" != 1 ]; then
    fail "the stock shell searches $local before $(dirname "$debpkg")"
else
    mkdir -p "$root$local" && tar -xzf "$packages/$archive" -C "$root$local"
    out=$(loaded "$shell")
    if [ "$out" = "$version
$local/$pkg/$lib" ]; then
        ok "the .deb and a copy in $local: the stock shell loads the one in $local, nearer the front of auto_path"
    else
        fail "the .deb and a copy in $local: the stock shell loads the one in $local"; echo "$out" | indent
    fi
fi

# --- purged ------------------------------------------------------------------------
if in_root "$root" apt-get purge -y $debname >"$tmp/purge.out" 2>&1; then
    ok "apt-get purge $debname"
else
    fail "apt-get purge $debname"; indent <"$tmp/purge.out"; summary
fi
left=""
while read -r p; do
    if grep -qxF "$p" "$tmp/existed"; then
        [ -d "$root$p" ] || left="$left (removed: $p)"
    elif [ -e "$root$p" ]; then
        left="$left $p"
    fi
done <"$tmp/listed"
in_root "$root" dpkg-query -W $debname >/dev/null 2>&1 && left="$left (dpkg still knows $debname)"
if [ -z "$left" ]; then
    ok "after the purge none of its paths is left, and the directories that were there before are"
else
    fail "after the purge:$left"
fi

if [ -d "$root$local/$pkg" ]; then
    missing=""
    for p in $(tar -tzf "$packages/$archive" | grep -v '/$'); do
        [ -f "$root$local/$p" ] || missing="$missing $p"
    done
    out=$(loaded "$shell")
    if [ -z "$missing" ] && [ "$out" = "$version
$local/$pkg/$lib" ]; then
        ok "the purge left the copy in $local whole, and the stock shell loads it now"
    else
        fail "the purge left the copy in $local whole:$missing"; echo "$out" | indent
    fi
    rm -rf "${root:?}$local/$pkg"
fi

after=$(loaded "$shell")
if [ "$after" = "$before" ]; then
    ok "the stock shell finds package dict as before the test ($(echo "$before" | tail -n 1))"
else
    fail "the stock shell finds package dict as before the test"
    echo "before: $before" | indent; echo "after: $after" | indent
fi
summary
