#!/bin/sh
# The examples in examples/, run the way the README runs them (through
# examples/run.sh, with the tree's library and the host's shell), each
# checked for its exact output on stdout and nothing on stderr.
#
#   examples.sh wordfreq|config|csvgroup   that example, every way the
#                                          README shows, and its refusals
#                                          of bad arguments and files
#   examples.sh need-package     each example starts with package require
#                                dict and fails without the package
#   examples.sh expected-files   examples/expected/ still follows from the
#                                data, by other means (sort, uniq, awk)
#   examples.sh first-run        run.sh with no build yet builds the
#                                library, then runs the main example
#   examples.sh no-shell         run.sh on a machine that lacks what it
#                                needs: it installs the build packages as
#                                root, names them to another user, and
#                                without a tclsh says so, building nothing
#
# Expected outputs (examples/expected/) come from the data by other means:
# the word counts and the CSV groups from sort/uniq/awk pipelines, which
# expected-files re-runs to keep the files in step with the data; the
# configuration listings by hand.
. "$(dirname "$0")/../harness/lib.sh"
cd "$top" || exit 1
export DICT_BUILD_DIR="$DICT_TREE" TCLSH="$DICT_HOST_TCLSH"
ex=$top/examples

# expect NAME EXPECTED-FILE ARGS...: run.sh ARGS prints exactly the file.
expect() {
    name=$1 want=$2; shift 2
    check_output "$name" "$want" sh "$ex/run.sh" "$@"
}

# refuses EXAMPLE WHAT REASON ARGS...: run.sh EXAMPLE ARGS (WHAT, in a
# few words) fails, printing nothing on stdout and on stderr two lines:
# "EXAMPLE: REASON" (REASON a basic regular expression) and the usage line
# that the README's table of examples gives it -- no stack trace.
refuses() {
    name=$1 what=$2 reason=$3; shift 3
    usage="usage: tclsh $(sed -n "s/^| \`examples\/\($name\.tcl[^\`]*\)\` .*/\1/p" "$top/README.md")"
    status=0
    sh "$ex/run.sh" "$name" "$@" >"$tmp/stdout" 2>"$tmp/stderr" </dev/null || status=$?
    tr -d '\r' <"$tmp/stderr" >"$tmp/reason"
    if [ $status -ne 0 ] && [ ! -s "$tmp/stdout" ] && [ "$(wc -l <"$tmp/reason")" -eq 2 ] &&
       head -n 1 "$tmp/reason" | grep -q "^$name: $reason\$" &&
       [ "$(sed -n 2p "$tmp/reason")" = "$usage" ]; then
        ok "$name refuses $what: the reason and its usage line on stderr"
    else
        fail "$name refuses $what: the reason and its usage line on stderr (exit $status; want \"$name: $reason\", \"$usage\")"
        cat "$tmp/stdout" "$tmp/reason" | head -n 10 | indent
    fi
}

case $1 in
wordfreq)
    expect "wordfreq (default top 10)" "$ex/expected/wordfreq.txt" wordfreq
    expect "wordfreq, all words" "$ex/expected/wordfreq-all.txt" wordfreq "$ex/data/sample.txt" 0
    # Ties: counts 3,3,2,2,1 by hand; equal counts in alphabetical order.
    printf 'Pear apple. PEAR, fig; apple pear! kiwi Fig\n' >"$tmp/ties.txt"
    printf '%s\n' '8 words, 4 distinct' '   3 pear' '   2 apple' '   2 fig' '   1 kiwi' >"$tmp/ties.want"
    expect "wordfreq on a text with ties" "$tmp/ties.want" wordfreq "$tmp/ties.txt" 0
    refuses wordfreq "a missing file" "couldn't open \".*nosuch.txt\": no such file or directory" "$tmp/nosuch.txt"
    refuses wordfreq "a word for top" 'top must be a number of words, 0 for all, not "ten"' "$tmp/ties.txt" ten
    refuses wordfreq "a negative top" 'top must be a number of words, 0 for all, not "-1"' "$tmp/ties.txt" -1
    refuses wordfreq "three arguments" "too many arguments" "$tmp/ties.txt" 3 4 ;;
config)
    expect "config: defaults and the file" "$ex/expected/config.txt" config
    expect "config: defaults, the file and overrides" "$ex/expected/config-overrides.txt" \
        config "$ex/data/app.conf" log.level=debug server.port=7000 server.workers=8 cache.colour=blue verbose
    refuses config "a missing file" "cannot read the settings file \".*nosuch.conf\"" "$tmp/nosuch.conf" log.level=debug ;;
csvgroup)
    expect "csvgroup by department" "$ex/expected/csvgroup.txt" csvgroup
    expect "csvgroup by city" "$ex/expected/csvgroup-city.txt" csvgroup "$ex/data/people.csv" city department
    refuses csvgroup "an unknown column" '.*people.csv has no column "team" (columns: .*)' "$ex/data/people.csv" team
    refuses csvgroup "a missing file" "couldn't open \".*nosuch.csv\": no such file or directory" "$tmp/nosuch.csv"
    printf 'name,department,city,salary\nAda,Research,Oslo,lots\n' >"$tmp/words.csv"
    refuses csvgroup "a salary that is no number" '.*words.csv: the salary of Ada is not a number: "lots"' "$tmp/words.csv"
    refuses csvgroup "four arguments" "too many arguments" "$ex/data/people.csv" city department name ;;
need-package)
    mkdir -p "$tmp/empty"
    for script in "$ex"/wordfreq.tcl "$ex"/config.tcl "$ex"/csvgroup.tcl; do
        first=$(grep -v '^[[:space:]]*\(#.*\)\{0,1\}$' "$script" | head -1)
        if [ "$first" = "package require dict" ] &&
           ! TCLLIBPATH="$tmp/empty" "$DICT_HOST_TCLSH" "$script" >/dev/null 2>&1 </dev/null; then
            ok "$(basename "$script") starts with package require dict and fails without it"
        else
            fail "$(basename "$script") starts with package require dict and fails without it"
        fi
    done ;;
expected-files)
    words() { tr -cs 'A-Za-z' '\n' <"$1" | tr 'A-Z' 'a-z' | sed '/^$/d'; }
    wordfreq_by_shell() {  # file top(0 = all)
        echo "$(words "$1" | wc -l | tr -d ' ') words, $(words "$1" | sort -u | wc -l | tr -d ' ') distinct"
        words "$1" | sort | uniq -c | sort -k1,1nr -k2,2 |
            { if [ "$2" -gt 0 ]; then head -n "$2"; else cat; fi; } |
            awk '{printf "%4d %s\n", $1, $2}'
    }
    csvgroup_by_shell() {  # groupField countField groupName countName
        rows() { tail -n +2 "$ex/data/people.csv"; }
        printf '%-12s %6s %8s %8s\n' "$3" people salary mean
        rows | awk -F, -v g="$1" '{n[$g]++; s[$g]+=$4}
            END {for (k in n) printf "%-12s %6d %8d %8d\n", k, n[k], s[k], int(s[k]/n[k])}' | sort
        echo
        for v in $(rows | cut -d, -f"$1" | sort -u); do
            printf '%s: %s\n' "$v" "$(rows | awk -F, -v g="$1" -v v="$v" '$g == v {print $1}' |
                sort | paste -sd, - | sed 's/,/, /g')"
        done
        echo
        echo "by $4:"
        rows | cut -d, -f"$2" | sort | uniq -c | awk '{printf "  %-10s %d\n", $2, $1}'
    }
    derived() {  # name file command...
        name=$1 file=$2; shift 2
        if "$@" >"$tmp/derived" && cmp -s "$tmp/derived" "$file"; then
            ok "$name"
        else
            fail "$name"; diff "$file" "$tmp/derived" | head | indent
        fi
    }
    derived "expected/wordfreq.txt matches sort|uniq over the sample" \
        "$ex/expected/wordfreq.txt" wordfreq_by_shell "$ex/data/sample.txt" 10
    derived "expected/wordfreq-all.txt matches sort|uniq over the sample" \
        "$ex/expected/wordfreq-all.txt" wordfreq_by_shell "$ex/data/sample.txt" 0
    derived "expected/csvgroup.txt matches awk over people.csv" \
        "$ex/expected/csvgroup.txt" csvgroup_by_shell 2 3 department city
    derived "expected/csvgroup-city.txt matches awk over people.csv" \
        "$ex/expected/csvgroup-city.txt" csvgroup_by_shell 3 2 city department ;;
first-run)
    # The README's main command in a checkout with no build yet.
    export DICT_BUILD_DIR="$tmp/build"
    if sh "$ex/run.sh" >"$tmp/stdout" 2>"$tmp/build.log" </dev/null &&
       [ -f "$DICT_BUILD_DIR/pkgIndex.tcl" ] && cmp -s "$tmp/stdout" "$ex/expected/wordfreq.txt"; then
        ok "run.sh with no build: builds, then word frequencies of the sample text"
    else
        fail "run.sh with no build: builds, then word frequencies of the sample text"
        tail -20 "$tmp/build.log" | indent; diff "$ex/expected/wordfreq.txt" "$tmp/stdout" | head | indent
    fi ;;
no-shell)
    # A PATH without tclsh, before which stand a dpkg-query that finds no
    # package installed, an apt-get that only notes what it was asked,
    # and an id that says who runs: no package is installed, nothing is
    # built ($tmp/tree stays empty).
    mkdir -p "$tmp/bin" "$tmp/fake"
    for dir in $(echo "$PATH" | tr ':' ' '); do
        for cmd in "$dir"/*; do
            case ${cmd##*/} in tclsh*|wish*) continue ;; esac
            [ -e "$tmp/bin/${cmd##*/}" ] || ln -s "$cmd" "$tmp/bin/"
        done
    done
    printf '#!/bin/sh\nexit 1\n' >"$tmp/fake/dpkg-query"
    printf '#!/bin/sh\necho "$*" >>"%s"\n' "$tmp/apt-get.args" >"$tmp/fake/apt-get"
    chmod +x "$tmp/fake/dpkg-query" "$tmp/fake/apt-get"
    # runs UID [VAR=VALUE...]: run.sh with no tclsh, as that user; its
    # stderr in $tmp/err.
    runs() {
        printf '#!/bin/sh\necho %s\n' "$1" >"$tmp/fake/id"
        chmod +x "$tmp/fake/id"
        shift
        env -u TCLSH "$@" PATH="$tmp/fake:$tmp/bin" DICT_BUILD_DIR="$tmp/tree" \
            sh "$ex/run.sh" >"$tmp/out" 2>"$tmp/err" </dev/null && return 1
        [ ! -s "$tmp/out" ] && [ ! -e "$tmp/tree" ]
    }
    packages=$(sed 's/#.*//' "$top/tests/deps/build.txt" | tr -s ' \t' '\n' | sed '/^$/d' | sort -u | tr '\n' ' ')
    if runs 0 && grep -qx ".* install .* ${packages% }" "$tmp/apt-get.args" &&
       grep -q 'no tclsh on PATH.*set TCLSH to the Tcl shell' "$tmp/err"; then
        ok "run.sh as root: installs the build packages (${packages% }), then, with no tclsh, says so and builds nothing"
    else
        fail "run.sh as root: installs the build packages (${packages% }), then, with no tclsh, says so and builds nothing"
        cat "$tmp/apt-get.args" "$tmp/err" 2>/dev/null | head -n 10 | indent
    fi
    rm -f "$tmp/apt-get.args"
    if runs 1000 && [ ! -e "$tmp/apt-get.args" ] &&
       grep -q "missing Debian packages: ${packages% } (.*as root: apt-get install ${packages% })" "$tmp/err" &&
       grep -q 'no tclsh on PATH.*set TCLSH to the Tcl shell' "$tmp/err"; then
        ok "run.sh as another user: names the missing packages, then, with no tclsh, says so and builds nothing"
    else
        fail "run.sh as another user: names the missing packages, then, with no tclsh, says so and builds nothing"
        head -n 10 "$tmp/err" | indent
    fi
    if runs 1000 TCLSH=tclsh-nowhere && grep -q 'TCLSH is "tclsh-nowhere", which is no command' "$tmp/err"; then
        ok "run.sh with TCLSH naming no command: names it and builds nothing"
    else
        fail "run.sh with TCLSH naming no command: names it and builds nothing"; head -n 10 "$tmp/err" | indent
    fi ;;
*)
    die "examples.sh: no check \"$1\"" ;;
esac
summary
