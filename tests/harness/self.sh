#!/bin/sh
# The harness's checks of itself:
#
#   self.sh unknown-host TOPTREE          a host that is named but not
#                                         described: a clear error naming it
#   self.sh tclsh-does-not-start TOPTREE  a host whose shell does not start
#                                         is a failure, not a skip
#   self.sh unknown-preset TOPTREE        CMake's own error
#   self.sh version-from-build TOPTREE    no test, benchmark or example
#                                         writes the package version itself
#   self.sh readme-labels TOPTREE         the README's table of tests names
#                                         exactly the labels of the matrix
#   self.sh c-registered CASES PROGRAM... the GoogleTest cases that the
#                                         harness registered (the file
#                                         CASES, one Suite.Name a line) are
#                                         exactly those PROGRAM lists
#
# TOPTREE is the tree that runs the matrix.  The hosts' files are copied
# into the scratch directory first, so that no real host's state changes.
. "$(dirname "$0")/lib.sh"
what=$1 toptree=${2:-}
hostenv=$toptree/harness/hosts/$DICT_HOST.env

# scratch_host [VAR=VALUE...]: a copy of this host's file whose state and
# prefix are scratch ones, with the given settings changed; prints its path.
scratch_host() {
    copy=$tmp/host.env
    sed -e "s|^DICT_HOST_STATE=.*|DICT_HOST_STATE='$tmp/host.state'|" \
        -e "s|^DICT_HOST_PREFIX=.*|DICT_HOST_PREFIX='$tmp/prefix'|" \
        -e "s|^DICT_HOST_CONFIG=.*|DICT_HOST_CONFIG='$tmp/prefix/lib/tclConfig.sh'|" "$hostenv" >"$copy"
    for setting in "$@"; do
        echo "${setting%%=*}='${setting#*=}'" >>"$copy"
    done
    echo "$copy"
}

# refused NAME PATTERN CMD...: CMD fails (not a skip) with PATTERN in its output.
refused() {
    name=$1 pattern=$2; shift 2
    "$@" >"$tmp/run" 2>&1
    status=$?
    if [ $status != 0 ] && [ $status != 77 ] && grep -q "$pattern" "$tmp/run"; then
        ok "$name (status $status: $(grep -m1 "$pattern" "$tmp/run" | sed 's/^ *//' | cut -c1-150))"
    else
        fail "$name (status $status)"; tail -n 15 "$tmp/run" | indent
    fi
}

case $what in
unknown-host)
    refused "configuring for a host that is not described names it" 'no host named "no-such-host"' \
        cmake -S "$top" -B "$tmp/tree" -DDICT_HOST=no-such-host -DDICT_BUILD_TESTS=OFF
    refused "requiring a host that is not described names it" '"no-such-host", which no entry' \
        env DICT_REQUIRE_HOSTS="no-such-host" sh "$top/tests/hosts/provide.sh" "$(scratch_host)"
    ;;
tclsh-does-not-start)
    printf '#!/bin/sh\necho "cannot start" >&2\nexit 1\n' >"$tmp/broken-tclsh"
    chmod +x "$tmp/broken-tclsh"
    refused "a host whose shell does not start fails" "its shell $tmp/broken-tclsh reports" \
        sh "$top/tests/hosts/provide.sh" "$(scratch_host DICT_HOST_TCLSH="$tmp/broken-tclsh")"
    check "and its state says so" grep -q '^failed: ' "$tmp/host.state"
    ;;
unknown-preset)
    refused "an unknown preset: CMake's own error" 'No such preset' \
        cmake --preset no-such-preset -S "$top"
    ;;
version-from-build)
    # The version as the build has it, anywhere a test, benchmark, example
    # or CI script would write it.
    hits=$(cd "$top" && grep -rnF "$DICT_VERSION" tests fuzz bench examples .ci \
               --exclude='*.md' 2>/dev/null)
    if [ -z "$hits" ]; then
        ok "no test, benchmark, example or CI script writes $DICT_VERSION; all take it from the build"
    else
        fail "the version written out instead of taken from the build:"; echo "$hits" | indent
    fi
    ;;
readme-labels)
    # The labels in the first column of the README's table of tests.
    listed=$(sed -n '/^## Where the tests and benchmarks live/,/^## /p' "$top/README.md" |
             awk -F'|' '/^\| `/ {print $2}' | grep -o '`[^`]*`' | tr -d '`' | sort -u)
    labels=$(ctest --test-dir "$toptree" --print-labels 2>/dev/null |
             sed -n 's/^  \([^ ].*\)$/\1/p' | sort -u)
    if [ -n "$labels" ] && [ "$listed" = "$labels" ]; then
        ok "the README's table of tests names the $(echo "$labels" | wc -l | tr -d ' ') labels of the matrix"
    else
        fail "the README's table of tests and the labels of the matrix differ (< README, > labels)"
        echo "$listed" >"$tmp/listed"; echo "$labels" >"$tmp/labels"
        diff "$tmp/listed" "$tmp/labels" | grep '^[<>]' | indent
    fi
    ;;
c-registered)
    # What the test program has, from GoogleTest's listing: a line per
    # suite ("Suite." or "Prefix/Suite.  # TypeParam = ..."), then one per
    # case indented ("  Name" or "  Name/0  # GetParam() = ...").
    cases=$2; shift 2
    if ! "$@" --gtest_list_tests >"$tmp/listing" 2>&1; then
        fail "$* --gtest_list_tests runs"; tail -n 15 "$tmp/listing" | indent; summary
    fi
    tr -d '\r' <"$tmp/listing" | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }' |
        sort >"$tmp/listed"
    sort "$cases" >"$tmp/registered"
    if [ -s "$tmp/listed" ] && cmp -s "$tmp/listed" "$tmp/registered"; then
        ok "the $(wc -l <"$tmp/listed" | tr -d ' ') cases of $(basename "$1") are each registered as a test"
    else
        fail "the cases of $(basename "$1") and those registered as tests differ (< listed only, > registered only)"
        diff "$tmp/listed" "$tmp/registered" | grep '^[<>]' | indent
    fi
    ;;
*)
    die "self.sh: no check \"$what\"" ;;
esac
summary
