# Lists every interpreter stub slot that the library's own sources call and
# fails on any slot that Tcl 8.4 did not have (above 493) and on any use of
# the internal or platform stub tables.
#
# usage: tclsh check-stub-slots.tcl tclDecls.h compiler flags... -- source...
# Each source is preprocessed with the compiler and flags given; the slot
# numbers come from the comments of the host's tclDecls.h.

set lastSlotOf84 493

lassign $argv decls compiler
set rest [lrange $argv 2 end]
set sep [lsearch -exact $rest --]
if {$sep < 0} {
    puts stderr "usage: check-stub-slots.tcl tclDecls.h compiler flags... -- source..."
    exit 2
}
set flags [lrange $rest 0 [expr {$sep - 1}]]
set sources [lrange $rest [expr {$sep + 1}] end]

# Field name -> slot number, from lines like
#   int (*tcl_PkgProvideEx) (...); /* 0 */
set f [open $decls]
set inTclStubs 0
while {[gets $f line] >= 0} {
    if {[string match "typedef struct TclStubs *" $line]} {set inTclStubs 1}
    if {$inTclStubs && [regexp {^\} TclStubs;} $line]} {break}
    if {$inTclStubs && [regexp {\(\*(\w+)\)\s*\(.*/\*\s*(\d+)\s*\*/} $line -> field slot]} {
        set slotOf($field) $slot
    }
}
close $f
if {[array size slotOf] < 600} {
    puts stderr "could not read the slot table from $decls"
    exit 2
}

set failures 0
set used [dict create]
foreach src $sources {
    if {[catch {exec $compiler -E {*}$flags $src} text]} {
        puts stderr "preprocessing $src failed:\n$text"
        exit 2
    }
    foreach {-> table field} [regexp -all -inline {\m(tcl\w*StubsPtr)->(\w+)} $text] {
        if {$table ne "tclStubsPtr"} {
            puts "FAIL: [file tail $src] uses $table->$field"
            incr failures
            continue
        }
        if {![info exists slotOf($field)]} {
            puts "FAIL: [file tail $src] uses unknown slot $field"
            incr failures
            continue
        }
        dict lappend used $slotOf($field) [file tail $src]
    }
}
foreach slot [lsort -integer [dict keys $used]] {
    set field [lindex [array names slotOf] [lsearch -exact [lmap n [array names slotOf] {set slotOf($n)}] $slot]]
    set files [lsort -unique [dict get $used $slot]]
    if {$slot > $lastSlotOf84} {
        puts "FAIL: slot $slot ($field) is newer than Tcl 8.4, used in $files"
        incr failures
    } else {
        puts "slot $slot $field"
    }
}
puts "[dict size $used] slots used, $failures failures"
exit [expr {$failures > 0}]
