#!/bin/sh
# The closing lines of a test run (tests/run-all.sh), from CTest's JUnit
# report of it: how many tests the selection had, how many ran, passed and
# failed, how many were skipped and why -- the hosts that were absent in
# one line (their reasons are in the hosts' states), each other reason
# with its count -- and the verdict.
#
#   sh tests/harness/results.sh REPORT.xml CTEST-STATUS
#
# The verdict, and the exit status:
#   passed      (0) tests ran and none failed
#   FAILED      (1) a test failed or did not run for a failed fixture, no
#                   test matched the selection, or CTest itself failed
#                   (CTEST-STATUS)
#   NOTHING RAN (77) every test of the selection was skipped, or only the
#                   fixtures ran that provide hosts and build trees (hosts/,
#                   trees/), which test nothing themselves: no pass
set -u
report=$1 status=$2
if [ ! -f "$report" ]; then
    echo "run-all: FAILED: CTest reported no test (status $status)"
    exit 1
fi
awk -v status="$status" '
function unxml(s) {
    gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
    gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
    return s
}
function attr(line, key) {
    if (!match(line, " " key "=\"[^\"]*\"")) return ""
    return unxml(substr(line, RSTART + length(key) + 3, RLENGTH - length(key) - 4))
}
# One testcase element: its name and status, whether it was skipped
# (SKIP_RETURN_CODE) or not run (a fixture failed), the first SKIPPED line
# of its output.
/<testcase / { name = attr($0, "name"); state = attr($0, "status"); kind = ""; why = "" }
/<skipped message="SKIP_RETURN_CODE=/ { kind = "skipped" }
/<skipped / && kind == "" { kind = "notrun" }
/SKIPPED: / && why == "" { why = $0; sub(/.*SKIPPED: /, "", why); why = unxml(why) }
/<\/testcase>/ {
    selected++
    if (state == "run") { ran++; passed++; if (name !~ /^(hosts|trees)\//) tested++ }
    else if (state == "fail") { ran++; failed++ }
    else if (kind == "skipped") {
        skipped++
        host = ""
        if (why ~ /^the host [^ ]+ is not here: /) { host = why; sub(/^the host /, "", host); sub(/ .*/, "", host) }
        else if (why ~ /^host [^ :]+: /) { host = why; sub(/^host /, "", host); sub(/:.*/, "", host) }
        if (host != "") {
            absent++
            if (!(host in hosts)) { hosts[host] = 1; hostlist = hostlist (hostlist == "" ? "" : ", ") host }
        } else {
            if (why == "") why = "(no reason given)"
            if (!(why in reasons)) order[++nreasons] = why
            reasons[why]++
        }
    }
    else if (kind == "notrun") notrun++
}
END {
    line = sprintf("run-all: of %d tests selected, %d ran (%d passed, %d failed), %d %s skipped",
                   selected, ran, passed, failed, skipped, (skipped == 1 ? "was" : "were"))
    if (notrun) line = line sprintf(", %d did not run as a fixture they need failed", notrun)
    print line
    if (absent) printf "  %5d as their host is absent: %s (why: \"hosts:\" above)\n", absent, hostlist
    for (i = 1; i <= nreasons; i++) printf "  %5d %s\n", reasons[order[i]], order[i]
    if (failed || notrun || status != 0) {
        if (!selected) print "run-all: FAILED (no test matches the selection)"
        else if (!failed && !notrun) printf "run-all: FAILED (CTest exited with status %d)\n", status
        else print "run-all: FAILED (the failed tests are listed above)"
        exit 1
    }
    if (!tested) {
        print "run-all: NOTHING RAN (every test of the selection was skipped, or only fixtures ran): no pass"
        exit 77
    }
    printf "run-all: passed (%d of %d tests ran, none failed%s)\n", ran, selected,
           skipped ? sprintf("; %d skipped, as above", skipped) : ""
}' "$report"
