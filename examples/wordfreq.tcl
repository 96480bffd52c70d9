# wordfreq.tcl --
#
# Word frequencies of a text file: the most frequent words, by count
# (highest first) and then alphabetically, so that the output does not
# depend on the order of the dictionary's entries.
#
#   tclsh wordfreq.tcl ?file? ?top?
#
# file defaults to data/sample.txt beside this script; top (default 10) is
# how many words to list, 0 for all.  A word is a run of letters, compared
# without regard to case.

package require dict

# Ends the script on a bad argument: the reason and the usage line on
# stderr, and a non-zero exit status.
proc usage {reason} {
    puts stderr "wordfreq: $reason"
    puts stderr "usage: tclsh wordfreq.tcl ?file? ?top?"
    exit 1
}

set here [file dirname [info script]]
set file [file join $here data sample.txt]
set top 10
if {[llength $argv] > 2} {usage "too many arguments"}
if {[llength $argv] > 0} {set file [lindex $argv 0]}
if {[llength $argv] > 1} {set top [lindex $argv 1]}
if {![string is integer -strict $top] || $top < 0} {
    usage "top must be a number of words, 0 for all, not \"$top\""
}

if {[catch {open $file r} chan]} {usage $chan}
set text [read $chan]
close $chan

# One entry per distinct word; dict incr starts a missing word at 1.
set counts [dict create]
set total 0
foreach word [regexp -all -inline {[A-Za-z]+} $text] {
    dict incr counts [string tolower $word]
    incr total
}

# Sort by word, then (stable) by count: ties keep alphabetical order.
set rows {}
dict for {word n} $counts {
    lappend rows [list $word $n]
}
set rows [lsort -integer -decreasing -index 1 [lsort -index 0 $rows]]
if {$top > 0} {
    set rows [lrange $rows 0 [expr {$top - 1}]]
}

puts "$total words, [dict size $counts] distinct"
foreach row $rows {
    puts [format "%4d %s" [lindex $row 1] [lindex $row 0]]
}
