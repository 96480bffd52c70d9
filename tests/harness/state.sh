# shellcheck shell=sh
# The state of a host, as the harness's tests read it (sourced by run.sh and
# by lib.sh):
#
#   host_state HOSTENV   "ready", "absent: WHY" or "failed: WHY" for the
#                        host of that file (tests/harness/harness.cmake), as
#                        its fixture hosts/NAME left it; a host whose trees
#                        link the stub library of another (STUBS) is only as
#                        here as that one.  Empty when the host has not been
#                        provided in this run; "ready" for a host with no
#                        fixture (the local Tcl of a tree made by hand).
host_state() {
    (
        . "$1" || exit 1
        [ -n "$DICT_HOST_STATE" ] || { echo ready; exit 0; }
        state=$(cat "$DICT_HOST_STATE" 2>/dev/null) || exit 0
        if [ "$state" = ready ] && [ -n "${DICT_HOST_STUBS:-}" ]; then
            stubs=$(cat "$DICT_HOST_STUBS_STATE" 2>/dev/null)
            case $stubs in
                ready) ;;
                absent:*) state="absent: it links the stub library of $DICT_HOST_STUBS, which is not here: ${stubs#absent: }" ;;
                *) state="failed: it links the stub library of $DICT_HOST_STUBS, which was not provided (${stubs:-no state})" ;;
            esac
        fi
        echo "$state"
    )
}
