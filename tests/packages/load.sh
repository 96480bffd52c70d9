#!/bin/sh
# The archive unpacked into a fresh directory, that directory alone on
# TCLLIBPATH, in the row's host shell (any host of the tree's
# architecture):
#
#   load.sh require    package require dict gives the version and loads the
#                      unpacked library; the index announces that version
#   load.sh examples   every example prints its expected output
#                      (examples/expected/) and nothing on stderr
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/packages/facts.sh"

u=$tmp/unpacked
unpack "$u" || die "unpack $archive"
shell=$DICT_HOST_TCLSH
ex=$top/examples

case ${1:-} in
require)
    out=$(loaded "$shell" "$u")
    if [ "$out" = "$version
$u/$pkg/$lib" ]; then
        ok "$DICT_HOST: package require dict gives $version and loads $pkg/$lib from the unpacked directory"
    else
        fail "$DICT_HOST: package require dict gives $version and loads $pkg/$lib from the unpacked directory"
        echo "$out" | indent
    fi
    # What the index announces, which an 8.4 host does not hold against the
    # version the library then provides.
    cat >"$tmp/versions.tcl" <<'EOF'
package require dict
puts [package versions dict]
EOF
    out=$(env TCLLIBPATH="$u" "$shell" "$tmp/versions.tcl" 2>&1 </dev/null | tr -d '\r')
    if [ "$out" = "$version" ]; then
        ok "$DICT_HOST: the unpacked pkgIndex.tcl announces dict $version alone"
    else
        fail "$DICT_HOST: the unpacked pkgIndex.tcl announces dict $version alone (package versions: $out)"
    fi
    ;;
examples)
    # The expected output, then the example and its arguments.
    while read -r want script args; do
        shown=$(echo "$script $args" | sed "s|$ex/||g; s/ *\$//")
        # shellcheck disable=SC2086
        check_output "$DICT_HOST: $shown gives expected/$want" "$ex/expected/$want" \
            env TCLLIBPATH="$u" "$shell" "$ex/$script" $args
    done <<EOF
wordfreq.txt wordfreq.tcl
wordfreq-all.txt wordfreq.tcl $ex/data/sample.txt 0
config.txt config.tcl
config-overrides.txt config.tcl $ex/data/app.conf log.level=debug server.port=7000 server.workers=8 cache.colour=blue verbose
csvgroup.txt csvgroup.tcl
csvgroup-city.txt csvgroup.tcl $ex/data/people.csv city department
EOF
    ;;
*)
    die "load.sh: no check \"${1:-}\" (require, examples)" ;;
esac
summary
