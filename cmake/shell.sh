#!/bin/sh
# The `shell` target's command (cmake/Shell.cmake):
#
#   sh cmake/shell.sh HOST STATEFILE TREE TCLSH SCRIPT
#
# runs the shell TCLSH of HOST on SCRIPT with the package of the build
# tree TREE on TCLLIBPATH, unless the host cannot run here: a host of the
# harness that it found absent (its STATEFILE says why; - for this
# machine's own Tcl), or whose shell is not there yet (one the harness
# builds or unpacks, not provided so far), is refused saying so.
host=$1 state=$2 tree=$3 tclsh=$4 script=$5
[ "$state" = - ] || case $(cat "$state" 2>/dev/null) in
    absent:*|failed:*)
        echo "shell: the host $host cannot run here: $(sed 's/^[a-z]*: //' "$state")" >&2
        exit 1 ;;
esac
if [ ! -x "$tclsh" ]; then
    echo "shell: the shell of the host $host, $tclsh, is not there; the test harness provides it:" >&2
    echo "shell:   sh tests/run-all.sh -R '^hosts/$host\$'" >&2
    exit 1
fi
TCLLIBPATH=$tree exec "$tclsh" "$script"
