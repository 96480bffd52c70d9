#!/bin/sh
# The README's commands, run in the order a reader meets them, in a fresh
# copy of the checkout, so that the README cannot drift from what works.
#
#   readme.sh commands [--root ROOTHOST] [TREE...]  with the Tcl 8.4.20
#                            source beside the copy (../shared, as the
#                            harness has it)
#   readme.sh commands-newcomer [--root ROOTHOST] [TREE...]  with nothing
#                            beside it
#
# ROOTHOST is the host whose Debian root (a release of this machine's) the
# commands that install into the system run in a copy of
# (tests/hosts/roots.sh); TREE is HOST=DIR, a tree of the harness's that a
# placeholder below stands for (the packages of another platform).  The copy holds the files that
# `git ls-files -co --exclude-standard` lists, from the working tree (so
# uncommitted edits count), in a clone of it (its history, as a fresh
# clone has it); its commands run with HOME a scratch directory and the
# environment of a new login: none of the harness's variables.
#
# The commands are README.md's code blocks: those indented by four spaces
# and those fenced as sh or shell (not the C ones).  Each line is a command
# (a backslash at its end joins the next; `# ...` is the shell's comment),
# run in a shell of its own at the top of the copy, stdin empty, until the
# first that fails, which is named with its README line and the tail of its
# output.  A line "% ..." is input to the tclsh that the block's last
# command line starts: that command runs with those lines as its script on
# stdin, each as `puts [...]` (a tclsh reading a pipe prints no results),
# and its output must be the README's lines that follow them.
#
# The placeholders of the commands are filled in from one table
# (placeholders, below); a block that needs what cannot be had here is
# skipped, saying why.  A block that cannot run as written has a comment
# right above it in the README that says what runs instead:
#
#   <!-- readme-test: as COMMAND
#        why -->       COMMAND runs in place of the block's command that it
#                      begins with (a narrower run of the same command)
#   <!-- readme-test: in-root [COMMAND]
#        why -->       the command COMMAND (without it: every command of the
#                      block) installs into the system: it runs in a fresh
#                      copy of ROOTHOST's root, never on this machine (such
#                      commands one after another, in one copy)
#
# Any other directive, one above no block, and a README without blocks fail.
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/hosts/roots.sh"

# run_line RUN LINE DIR SHELL...: the command RUN/LINE.cmd run in the
# directory DIR by SHELL (a shell, after what runs it), with RUN/LINE.in
# or nothing on stdin; its output in RUN/LINE.out and .err and its exit
# status in RUN/LINE.status, which it returns.
run_line() {
    run=$1 n=$2 dir=$3
    shift 3
    in=$run/$n.in
    [ -f "$in" ] || in=/dev/null
    (cd "$dir" && "$@" -c "$(cat "$run/$n.cmd")" <"$in" >"$run/$n.out" 2>"$run/$n.err")
    status=$?
    echo $status >"$run/$n.status"
    return $status
}

# readme.sh root ROOTENV RUN DIR HOME LINE...: (for the checks, as a
# process of its own) the commands RUN/LINE.cmd (run_line), in order, in
# one fresh copy of the root of the host of ROOTENV, in the directory DIR
# with a new login's environment there and HOME, until one fails.
in_root_commands() {
    rootenv=$1 run=$2 dir=$3 home=$4
    shift 4
    root_copy "$(root_of "$rootenv")" "$tmp/root" || die "a copy of the root of $rootenv"
    for n in "$@"; do
        run_line "$run" "$n" "$dir" in_root "$tmp/root" /usr/bin/env -i HOME="$home" TERM=dumb \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin /bin/sh || exit 1
    done
    exit 0
}

check=${1:-}
shift
case $check in
    commands) beside=1 ;;
    commands-newcomer) beside=0 ;;
    root) root_session root "$@"; in_root_commands "$@" ;;
    *) die "readme.sh: no check \"$check\"" ;;
esac
roothost=""
if [ "${1:-}" = --root ]; then
    roothost=$2
    shift 2
fi
readme=$top/README.md
work=$tmp/work
copy=$work/dict
home=$tmp/home
V=$DICT_VERSION

# --- the placeholders -------------------------------------------------------

# One per line: a pattern (an extended regular expression of the text as the
# README writes it, @V@ the version), what it stands for, and what that needs:
#   -            nothing
#   copy:HOST    the copy's own host HOST (build/hosts/HOST of the copy),
#                which the commands before it have built
#   tree:HOST    the harness's tree of that platform (a TREE argument)
# Words in the first column are matched whole.
placeholders='
/opt/tcl8\.4                     @COPY@/build/hosts/tcl8.4-amd64               copy:tcl8.4-amd64
tclsh8\.4                        @COPY@/build/hosts/tcl8.4-amd64/bin/tclsh8.4  copy:tcl8.4-amd64
b64/packages                     build/packages                                -
b32/packages                     @TREE@/packages                               tree:tcl8.6-i386
bwin/packages                    @TREE@/packages                               tree:tcl8.4-win32
dict-@V@-linux-amd64\.tar\.gz    build/packages/dict-@V@-linux-amd64.tar.gz    -
tcl-dict_@V@_amd64\.deb          build/packages/tcl-dict_@V@_amd64.deb         -
P                                $HOME/tcl                                     -
'

# tree_dir HOST: the directory of the harness's tree for HOST (a TREE argument).
tree_dir() {
    for t in $trees; do
        [ "${t%%=*}" = "$1" ] && { echo "${t#*=}"; return 0; }
    done
    return 1
}
trees=$*

# fill COMMAND: the command with its placeholders filled in; sets
# "unavailable" to why it cannot run here (empty: it can) and "broken" to a
# reason that is a failure.
fill() {
    text=$1 unavailable="" broken=""
    while read -r pattern value need; do
        [ -n "$pattern" ] || continue
        pattern="(^|[ =\"';:(])$(printf "%s" "$pattern" | sed "s/@V@/$V/g")(\$|[ /\"';:)&|])"
        printf "%s\n" "$text" | grep -Eq "$pattern" || continue
        value=$(printf "%s" "$value" | sed -e "s|@V@|$V|g" -e "s|@COPY@|$copy|g")
        case $need in
        copy:*)
            host=${need#copy:}
            state=$(cat "$copy/build/release/harness/hosts/$host.state" 2>/dev/null)
            [ -n "$state" ] || state="not provided by the commands before"
            if [ "$state" != ready ]; then
                if [ $beside = 1 ]; then
                    broken="the copy's host $host, which the commands before make, is not ready: $state"
                else
                    unavailable="the copy's host $host: $state"
                fi
            fi ;;
        tree:*)
            host=${need#tree:}
            env=${DICT_HOSTS_ENV_DIR:-}/$host.env
            state=$(host_state "$env" 2>/dev/null)
            dir=$(tree_dir "$host") || dir=""
            if [ "$state" != ready ]; then
                unavailable="the host $host is not here: ${state:-not provided by this run}"
            elif [ -z "$dir" ] || [ ! -f "$dir/packages/SHA256SUMS" ]; then
                unavailable="no packages of $host's tree (${dir:-not given}): the fixture that makes it did not run"
            else
                value=$(printf "%s" "$value" | sed "s|@TREE@|$dir|g")
            fi ;;
        esac
        text=$(printf "%s\n" "$text" | sed -E "s#$pattern#\\1$value\\2#g")
    done <<EOF
$placeholders
EOF
    filled=$text
}

# --- the blocks ----------------------------------------------------------------

# The README's blocks, one file each in $tmp/blocks (NNN, in the order of
# the README), made of lines
#   B LINE           the block starts at that line of the README
#   D DIRECTIVE      its readme-test directive (first line of the comment)
#   C LINE COMMAND   a command (continuations joined), from that line
#   I LINE INPUT     input to the interactive shell (the text after "% ")
#   O OUTPUT         what the README shows that shell printing
# and a file "errors" of what is wrong with the README's directives.
parse() {
    mkdir -p "$tmp/blocks"
    awk -v dir="$tmp/blocks" '
    function start(line) {
        n++; file = sprintf("%s/%03d", dir, n); print "B " line >file
        if (directive != "") { print "D " directive >file; directive = "" }
        session = 0; cont = ""
    }
    function content(text, line) {
        if (cont != "") { sub(/^[ \t]+/, "", text); text = cont " " text; line = contline; cont = "" }
        if (text ~ /\\$/) { cont = substr(text, 1, length(text) - 1); sub(/ +$/, "", cont); contline = line; return }
        if (text ~ /^%( |$)/) { session = 1; sub(/^% ?/, "", text); print "I " line " " text >file; return }
        if (session) { print "O " text >file; return }
        if (text ~ /^[ \t]*(#.*)?$/) return
        print "C " line " " text >file
    }
    function finish() { if (file != "") close(file); file = ""; inblock = 0 }
    function dangling(line) {
        if (directive != "") { print "README.md line " dline ": the directive \"" directive "\" is above no code block" >errors; directive = "" }
    }
    BEGIN { errors = dir "/errors"; printf "" >errors }
    # Fences: sh and shell ones are commands; other code is not.
    !fence && /^ {0,3}(```|~~~)/ {
        finish()
        fence = substr($0, match($0, /(```|~~~)/), 3)
        lang = $0; sub(/^ *(```|~~~)[ \t]*/, "", lang); sub(/[ \t{].*$/, "", lang)
        commands = (lang == "sh" || lang == "shell")
        if (commands) start(NR + 1); else dangling(NR)
        next
    }
    fence {
        if ($0 ~ "^ {0,3}" fence) { fence = ""; if (commands) finish(); next }
        if (commands) content($0, NR)
        next
    }
    # A readme-test comment, on one or more lines: its first line is the
    # directive, the rest says why, for the reader.
    /^<!-- readme-test:/ {
        finish(); dangling(NR)
        directive = $0; sub(/^<!-- readme-test:[ \t]*/, "", directive); sub(/[ \t]*-->.*$/, "", directive)
        dline = NR; incomment = ($0 !~ /-->/); prevdirective = 1
        next
    }
    incomment { if ($0 ~ /-->/) incomment = 0; next }
    # Indented code: four spaces, after a blank line or in the block.
    /^    / && (inblock || prev ~ /^[ \t]*$/ || prevdirective) {
        if (!inblock) { start(NR); inblock = 1 }
        text = substr($0, 5); content(text, NR); prev = $0; prevdirective = 0; next
    }
    /^[ \t]*$/ { prev = $0; next }
    { finish(); dangling(NR); prev = $0; prevdirective = 0 }
    END { finish(); dangling(NR) }
    ' "$readme"
}

# --- running -------------------------------------------------------------------

# bare COMMAND: the command without its comment.
bare() { printf "%s\n" "$1" | sed 's/[ \t][ \t]*#.*$//'; }

# read_directive BLOCK: sets verb and arg, the block's directive split.
read_directive() {
    directive=$(sed -n 's/^D //p' "$1")
    verb=${directive%% *} arg=""
    [ "$verb" = "$directive" ] || arg=${directive#* }
}

# applies COMMAND: the block's directive (verb, arg) applies to the command.
applies() {
    case $verb in
        as) case "$arg " in "$(bare "$1") "*) return 0 ;; esac ;;
        in-root) [ -z "$arg" ] || [ "$arg" = "$(bare "$1")" ] && return 0 ;;
    esac
    return 1
}

# check_directives: every directive is one that this test knows and
# applies to a command of its block; fails the check (naming each) if not.
check_directives() {
    for block in "$tmp/blocks"/[0-9]*; do
        read_directive "$block"
        [ -n "$directive" ] || continue
        line=$(sed -n 's/^B //p' "$block")
        case $verb in
        as|in-root)
            used=0
            sed -n 's/^C [0-9]* //p' "$block" >"$tmp/commands"
            while IFS= read -r command; do
                applies "$command" && used=1
            done <"$tmp/commands"
            [ $used = 1 ] ||
                fail "README.md line $line: the directive \"$directive\" names no command of its block" ;;
        *)
            fail "README.md line $line: the directive \"$directive\" is not one this test knows (as, in-root)" ;;
        esac
    done
    [ "$failed" = 0 ] || summary
}

# The environment of the commands: a new login's, HOME in the scratch
# directory, PATH without what the harness put first.
path=${PATH#"${DICT_TREE_PATH:-}:"}
run_env() {
    env -i HOME="$home" PATH="$path" USER="${USER:-$(id -un)}" LOGNAME="${LOGNAME:-$(id -un)}" \
        SHELL=/bin/sh TERM=dumb ${TMPDIR:+TMPDIR="$TMPDIR"} $copy_env "$@"
}

# run_here LINE: the command $tmp/run/LINE.cmd in the copy (run_line).
run_here() {
    run_line "$tmp/run" "$1" "$copy" run_env sh
}

# run_in_root LINE...: those commands, one after another, in one fresh
# copy of ROOTHOST's root (a process of its own: readme.sh root); skipped,
# saying why, when that root is not here.
run_in_root() {
    rootenv=${DICT_HOSTS_ENV_DIR:-}/$roothost.env
    state=$(host_state "$rootenv" 2>/dev/null)
    if [ -z "$roothost" ] || [ "$state" != ready ]; then
        for n in "$@"; do
            not_run "$n" "$(cat "$tmp/run/$n.what")" "it installs into the system, so it runs in a copy of a Debian root, and ${roothost:-no root host} is not here (${state:-not provided by this run})"
        done
        return
    fi
    sh "$0" root "$rootenv" "$tmp/run" "$copy" "$home" "$@" >"$tmp/run/root.log" 2>&1
    for n in "$@"; do
        [ -f "$tmp/run/$n.status" ] || { out=$tmp/run/root.log; stop "$n" "$(cat "$tmp/run/$n.what")" "no copy of the root"; }
        report "$n" ", in a copy of $roothost's root"
    done
}

skipped=0
# not_run LINE COMMAND WHY: a command skipped, saying why.
not_run() {
    skipped=$((skipped + 1))
    say "skipped README.md line $1: $2: $3"
}
# stop LINE COMMAND WHY: the first failure, named, with the tail of $out;
# the check ends.
stop() {
    fail "README.md line $1: $2 ($3)"
    [ -n "${out:-}" ] && { tail -n 25 "$out" | indent; }
    say "$passed commands passed, $skipped skipped, before the one that failed"
    summary
}

# report LINE [WHERE]: the command of that line passed (and printed what
# the README shows, if it was given input), or the check stops there.
report() {
    what="$(cat "$tmp/run/$1.what")${2:-}" out=$tmp/run/$1.out status=$(cat "$tmp/run/$1.status")
    if [ "$status" != 0 ]; then
        cat "$tmp/run/$1.err" >>"$out"
        stop "$1" "$what" "exit status $status"
    elif [ ! -f "$tmp/run/$1.in" ]; then
        ok "README.md line $1: $what"
    elif tr -d '\r' <"$out" | cmp -s - "$tmp/run/expected"; then
        ok "README.md line $1: $what, given $(wc -l <"$tmp/run/$1.in" | tr -d ' ') line(s) of input, prints what the README shows"
    else
        tr -d '\r' <"$out" | diff "$tmp/run/expected" - >"$tmp/run/diff"
        cat "$tmp/run/$1.err" >>"$tmp/run/diff"
        out=$tmp/run/diff
        stop "$1" "$what" "its output is not what the README shows (< README, > output)"
    fi
}

# run_block BLOCK: each command of the block, as the README has it or as
# its directive says; the last one given the block's session, if any.
run_block() {
    read_directive "$1"
    sed -n 's/^I [0-9]* //p' "$1" | sed 's/^\(.*\)$/puts [\1]/' >"$tmp/run/session.tcl"
    sed -n 's/^O //p' "$1" >"$tmp/run/expected"
    last=$(grep '^C ' "$1" | tail -n 1 | cut -d' ' -f2)
    grep '^C ' "$1" >"$tmp/run/commands"
    pending=""
    while read -r _ cline command; do
        what=$(bare "$command") out="" root=0
        if applies "$command"; then
            case $verb in
                as) what="$what, as $arg" command=$arg ;;
                in-root) root=1 ;;
            esac
        fi
        fill "$command"
        [ -z "$broken" ] || stop "$cline" "$what" "$broken"
        [ -z "$unavailable" ] || { not_run "$cline" "$what" "$unavailable"; continue; }
        printf '%s\n' "$filled" >"$tmp/run/$cline.cmd"
        printf '%s\n' "$what" >"$tmp/run/$cline.what"
        [ "$cline" = "$last" ] && [ -s "$tmp/run/session.tcl" ] && cp "$tmp/run/session.tcl" "$tmp/run/$cline.in"
        if [ $root = 1 ]; then
            pending="$pending $cline"
            continue
        fi
        [ -z "$pending" ] || run_in_root $pending
        pending=""
        run_here "$cline"
        report "$cline"
    done <"$tmp/run/commands"
    [ -z "$pending" ] || run_in_root $pending
}

# The README's blocks, and their directives, before anything is built.
parse
if [ -s "$tmp/blocks/errors" ]; then
    while IFS= read -r e; do fail "$e"; done <"$tmp/blocks/errors"
    summary
fi
ls "$tmp/blocks"/[0-9]* >/dev/null 2>&1 || die "README.md has no code block of commands"
check_directives

# The copy: a clone (its history is what packaging reads), its files
# replaced by those of the working tree.
mkdir -p "$work" "$home" "$tmp/run" || exit 1
(cd "$top" && git ls-files -co --exclude-standard) >"$tmp/files" 2>"$tmp/git.err" ||
    die "the checkout at $top is no git work tree: $(cat "$tmp/git.err")"
git clone -q "$top" "$copy" >"$tmp/git.err" 2>&1 || die "cloning $top failed: $(cat "$tmp/git.err")"
find "$copy" -mindepth 1 -maxdepth 1 ! -name .git -exec rm -rf {} + || exit 1
(cd "$top" && while IFS= read -r f; do [ -e "$f" ] && printf '%s\n' "$f"; done <"$tmp/files" |
    tar -cf - --verbatim-files-from -T -) | tar -xf - -C "$copy" || die "copying the checkout failed"
copy_env=""
if [ $beside = 1 ]; then
    # The Tcl 8.4 source that the harness's own host was built from
    # (tcl84-unpack.sh names it), at ../shared/hosts as the README says (or
    # in TCL84_SRC, if not a file).
    state=$(host_state "${DICT_HOSTS_ENV_DIR:-}/tcl8.4-amd64.env" 2>/dev/null)
    [ -n "$state" ] || state="not provided by this run"
    [ "$state" = ready ] ||
        skip "the host tcl8.4-amd64 is ${state%%:*} (why: \"hosts:\" above); commands-newcomer runs the README without it"
    . "$top/tests/hosts/tcl84-unpack.sh"
    if [ -f "$tcl84_src" ]; then
        mkdir -p "$work/shared/hosts" &&
            ln -s "$(cd "$(dirname "$tcl84_src")" && pwd)/$(basename "$tcl84_src")" "$work/shared/hosts/tcl8.4.20-src.tar.gz" ||
            exit 1
    else
        copy_env="TCL84_SRC=$tcl84_src"
    fi
    say "a copy of the checkout in $copy, the Tcl 8.4 source beside it"
else
    say "a copy of the checkout in $copy, nothing beside it"
fi

blocks=0
for block in "$tmp/blocks"/[0-9]*; do
    blocks=$((blocks + 1))
    run_block "$block"
done
say "$blocks blocks: $passed commands passed as the README has them (placeholders filled in), $skipped skipped"
summary
