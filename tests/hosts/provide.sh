#!/bin/sh
# The fixture hosts/NAME: has the host NAME here, or says why it cannot.
#
#   sh tests/hosts/provide.sh HOSTENV
#
# HOSTENV is the host's file (tests/harness/harness.cmake writes it from
# the entry in tests/hosts/hosts.cmake).  The steps:
#
#  1. the Debian packages the host needs are installed when missing (as
#     root; without root a missing package means the host cannot be had);
#  2. its provider, tests/hosts/PROVIDER ARGS, makes the host under its
#     prefix (once; a host already there is reused): exit 0 when it did,
#     77 with the reason on stderr when the host cannot be had here (lib.sh's
#     unavailable), any other status when it failed -- a provider that
#     stops on an error of its own so fails, and is never taken for absent;
#  3. the host's shell must start and report the entry's facts: its Tcl
#     version, word size and threading.
#
# The state it leaves for the tests of the host (run.sh reads it) is
# "ready", "absent: WHY" or "failed: WHY".  A host that cannot be had is
# skipped (77) -- unless DICT_REQUIRE_HOSTS names it or is "all", when that
# is a failure.  A host that is had but fails step 2 or 3 is always a
# failure.  DICT_REQUIRE_HOSTS naming a host that no entry describes is a
# failure that names it.
. "$(dirname "$0")/../harness/lib.sh"
. "${1:?usage: provide.sh HOSTENV}"
mkdir -p "$(dirname "$DICT_HOST_STATE")"
rm -f "$DICT_HOST_STATE"

set_state() { echo "$*" >"$DICT_HOST_STATE"; }
broken() { set_state "failed: $*"; die "host $DICT_HOST: $*"; }

required=0
for name in ${DICT_REQUIRE_HOSTS:-}; do
    case " all $DICT_HOSTS_DESCRIBED " in
        *" $name "*) ;;
        *) broken "DICT_REQUIRE_HOSTS names \"$name\", which no entry of tests/hosts/hosts.cmake describes (described: $DICT_HOSTS_DESCRIBED)" ;;
    esac
    [ "$name" = all ] || [ "$name" = "$DICT_HOST" ] && required=1
done

absent() {
    if [ $required = 1 ]; then
        broken "cannot be had here, but DICT_REQUIRE_HOSTS requires it: $*"
    fi
    set_state "absent: $*"
    skip "host $DICT_HOST: $*"
}

# 1. packages
if [ -n "$DICT_HOST_PACKAGES" ]; then
    why=$(sh "$top/tests/harness/install-deps.sh" --packages $DICT_HOST_PACKAGES 2>&1) ||
        absent "$why"
fi

# 2. the provider
set -- $DICT_HOST_PROVIDER
provider=$1; shift
sh "$top/tests/hosts/$provider" "$DICT_HOST_PREFIX" "$@" >"$tmp/provider.out" 2>"$tmp/provider.err"
status=$?
case $status in
    0) ;;
    77) absent "$(tr '\n' ' ' <"$tmp/provider.err" | sed 's/ *$//')" ;;
    *) cat "$tmp/provider.out" "$tmp/provider.err" | tail -n 30
       broken "its provider $provider failed (status $status): $(sed '/^$/d' "$tmp/provider.err" | tail -n 1)" ;;
esac
[ -f "$DICT_HOST_CONFIG" ] || broken "no tclConfig.sh at $DICT_HOST_CONFIG after $provider"

# 3. the shell starts and is what the entry says.
facts=$(host_run 'puts "[info tclversion] $tcl_platform(wordSize) [info exists tcl_platform(threaded)]"')
want="$DICT_HOST_TCL $DICT_HOST_WORDSIZE $DICT_HOST_THREADED"
[ "$facts" = "$want" ] ||
    broken "its shell $DICT_HOST_TCLSH reports \"$facts\", not \"$want\" (version, word size, threaded)"
set_state ready
say "host $DICT_HOST is ready: Tcl $DICT_HOST_TCL, word size $DICT_HOST_WORDSIZE, threaded $DICT_HOST_THREADED; $DICT_HOST_TCLSH"
