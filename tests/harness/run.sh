#!/bin/sh
# Runs one test's command for a host and a build tree:
#
#   sh tests/harness/run.sh HOSTENV TREE [--built-for TREEHOSTENV] COMMAND...
#
# HOSTENV is the host's file (written by tests/harness/harness.cmake), TREE
# the build tree under test, or - for none; TREEHOSTENV the file of the host
# that tree is built for, when that is another one.  When a host could not
# be had on this machine (its fixture left the state "absent: why"), or
# the host whose stub library its trees link (STUBS) could not, the test
# is skipped (77) with that reason.  Otherwise the host's facts (DICT_HOST_*,
# and DICT_HOSTS_ENV_DIR, where the files of the other hosts are)
# and the tree's (dict-tree.env: DICT_LIBRARY, DICTTEST_LIB, TCLLIBPATH,
# DICT_VERSION, ...) are exported, and COMMAND replaces this shell.
set -u
hostenv=$1 tree=$2
shift 2
treehostenv=$hostenv
if [ "${1:-}" = --built-for ]; then
    treehostenv=$2
    shift 2
fi

. "$(dirname "$0")/state.sh"

# require_host ENV: the host of that file is here, or the test ends.
require_host() {
    [ -f "$1" ] || { echo "run.sh: no host file $1 (reconfigure the tree)"; exit 1; }
    set -a
    . "$1"
    set +a
    state=$(host_state "$1")
    case $state in
        ready) ;;
        absent:*) echo "SKIPPED: the host $DICT_HOST is not here: ${state#absent: }"; exit 77 ;;
        "") echo "run.sh: the host $DICT_HOST has not been provided (its fixture hosts/$DICT_HOST did not run)"; exit 1 ;;
        *) echo "run.sh: the host $DICT_HOST cannot be used: ${state#failed: }"; exit 1 ;;
    esac
}
[ "$treehostenv" = "$hostenv" ] || require_host "$treehostenv"
require_host "$hostenv"
DICT_HOSTS_ENV_DIR=$(cd "$(dirname "$hostenv")" && pwd)
export DICT_HOSTS_ENV_DIR

if [ "$tree" != - ]; then
    [ -f "$tree/dict-tree.env" ] || { echo "run.sh: $tree is no built tree (no dict-tree.env)"; exit 1; }
    set -a
    . "$tree/dict-tree.env"
    set +a
    [ -n "$DICT_TREE_PATH" ] && PATH=$DICT_TREE_PATH:$PATH
    # The tests that ran in the tree since it was last built (tree.sh
    # clears the list), by name (DICT_TEST, which dict_case sets).
    echo "${DICT_TEST:-}" >>"$tree/tests-ran"
    # Where the script tests leave their counts (tests/script/setup.tcl).
    DICT_SKIPS_DIR=$DICT_HOSTS_ENV_DIR/../skips/$DICT_HOST/$(basename "$tree")
    export DICT_SKIPS_DIR
fi
exec "$@"
