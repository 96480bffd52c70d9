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
#   self.sh shared-roots TOPTREE          the tests of a host that runs in
#                                         a Debian root wait for the
#                                         providers of every host of that
#                                         root, which install into it
#   self.sh toolchain-host TOPTREE HOSTENV  a tree configured by hand with
#                                         the toolchain of the host of
#                                         HOSTENV tests on that host; with
#                                         a toolchain that no host has, each
#                                         test skips saying why; DICT_HOST
#                                         with another toolchain is refused
#   self.sh c-registered CASES PROGRAM... the GoogleTest cases that the
#                                         harness registered (the file
#                                         CASES, one Suite.Name a line) are
#                                         exactly those PROGRAM lists
#
# TOPTREE is the tree that runs the tests.  The hosts' files are copied
# into the scratch directory first, so that no real host's state changes;
# the local pseudo-host of a tree configured by hand has no provider, so
# there the checks of providing one take the first host described.
. "$(dirname "$0")/lib.sh"
what=$1 toptree=${2:-}
hostenv=$toptree/harness/hosts/$DICT_HOST.env
[ -n "$DICT_HOST_PROVIDER" ] || hostenv=$toptree/harness/hosts/${DICT_HOSTS_DESCRIBED%% *}.env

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
    grep -q '^DICT_MATRIX:BOOL=ON$' "$toptree/CMakeCache.txt" ||
        skip "the README's table names the labels of the whole matrix, and this tree registers its own rows alone (DICT_MATRIX is off; build/release has the matrix)"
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
shared-roots)
    # The hosts of each root (their emulator is chroot.sh, its last word
    # the root), a line "ROOT HOST" each.
    for env in "$toptree"/harness/hosts/*.env; do
        (. "$env" && set -- $DICT_HOST_EMULATOR &&
         case ${1:-} in */chroot.sh) shift $(($# - 1)); echo "$1 $DICT_HOST" ;; esac)
    done | sort >"$tmp/roots"
    [ -s "$tmp/roots" ] || skip "no host of this tree runs in a Debian root"
    shared=0
    for root in $(cut -d' ' -f1 "$tmp/roots" | uniq -d); do
        hosts=$(awk -v r="$root" '$1 == r {print $2}' "$tmp/roots")
        for host in $hosts; do
            ctest --test-dir "$toptree" -N -L "^$(echo "$host" | sed 's/\./\\./g')\$" >"$tmp/tests" 2>&1
            # None but its own fixture: nothing here waits for it.
            grep "Test *#[0-9]*: " "$tmp/tests" | grep -vq ": hosts/" || continue
            for provider in $hosts; do
                shared=$((shared + 1))
                check "the tests of $host wait for hosts/$provider, which installs into their root $(basename "$root")" \
                    grep -q "Test *#[0-9]*: hosts/$provider\$" "$tmp/tests"
            done
        done
    done
    [ $shared -gt 0 ] || skip "no two hosts of this tree's matrix share a Debian root"
    ;;
toolchain-host)
    # Configured only: which tests a tree registers, and how they skip,
    # needs no build.
    (. "$3" && [ "$(host_state "$3")" = ready ] && [ -n "$DICT_HOST_TOOLCHAIN" ]) ||
        skip "the host of $3 is not here, or has no toolchain"
    facts=$(. "$3" && echo "$DICT_HOST $DICT_HOST_TOOLCHAIN $DICT_HOST_CONFIG")
    set -- $facts
    # configure DIR TOOLCHAIN [CMAKE-ARGS...]: a scratch tree made by hand.
    configure() {
        dir=$tmp/$1 toolchain=$2; shift 2
        cmake -S "$top" -B "$dir" -DDICT_BUILD_TESTS=OFF "-DCMAKE_TOOLCHAIN_FILE=$toolchain" "$@"
    }
    if configure by-hand "$2" -DTCL_CONFIG_SH="$3" >"$tmp/out" 2>&1 &&
       ctest --test-dir "$tmp/by-hand" -N >"$tmp/tests" 2>&1; then
        ours=$(grep -c "Test *#[0-9]*: [a-z]*/$1/" "$tmp/tests")
        others=$(grep "Test *#[0-9]*: " "$tmp/tests" | grep -v " hosts/$1\$" | grep -vc "Test *#[0-9]*: [a-z]*/$1/")
        [ "$ours" -gt 0 ] && [ "$others" = 0 ] &&
            ok "a tree made by hand with $(basename "$2") registers its tests on $1 ($ours), none elsewhere" ||
            { fail "a tree made by hand with $(basename "$2") tests on $1 ($ours tests), none elsewhere ($others)"
              grep "Test *#" "$tmp/tests" | head -n 5 | indent; }
    else
        fail "configuring a tree by hand with $(basename "$2")"; tail -n 15 "$tmp/out" | indent
    fi
    : >"$tmp/none.cmake"
    if configure unknown "$tmp/none.cmake" >"$tmp/out" 2>&1; then
        ctest --test-dir "$tmp/unknown" -R '/script\.dispatch$' --output-on-failure -V >"$tmp/run" 2>&1
        grep -q 'SKIPPED: .*toolchain .*none.cmake, and no host' "$tmp/run" &&
            ok "with a toolchain of no host, its tests skip: $(grep -m1 -o 'SKIPPED: .*' "$tmp/run" | cut -c1-150)" ||
            { fail "with a toolchain of no host, its tests skip saying why"; tail -n 15 "$tmp/run" | indent; }
    else
        fail "configuring a tree by hand with an empty toolchain"; tail -n 15 "$tmp/out" | indent
    fi
    refused "DICT_HOST with another toolchain than its entry's is refused" "DICT_HOST is $DICT_HOST, built with the toolchain" \
        configure mismatch "$tmp/none.cmake" -DDICT_HOST="$DICT_HOST"
    ;;
c-registered)
    # What the test program has, from GoogleTest's listing: a line per
    # suite ("Suite." or "Prefix/Suite.  # TypeParam = ..."), then one per
    # case indented ("  Name" or "  Name/0  # GetParam() = ...").
    # A tree without GoogleTest has no cases to list: its stand-in
    # (tests/c/no_googletest.c) skips, saying why.
    cases=$2; shift 2
    "$@" --gtest_list_tests >"$tmp/listing" 2>&1
    case $? in
        0) ;;
        77) skip "$(tr -d '\r' <"$tmp/listing" | sed -n 's/^SKIPPED: //p')" ;;
        *) fail "$* --gtest_list_tests runs"; tail -n 15 "$tmp/listing" | indent; summary ;;
    esac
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
