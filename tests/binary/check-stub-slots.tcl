# Lists every interpreter stub slot that the library's own sources call and
# fails on any slot that Tcl 8.4 did not have (above 493) and on any use of
# the internal or platform stub tables.
#
# usage: tclsh check-stub-slots.tcl tclDecls.h compiler flags... -- source...
# Each source is preprocessed with the compiler and flags given; the slot
# numbers come from the comments of the host's tclDecls.h (8.4's or a later
# one).  Runs in any tclsh from 8.4 on.

set lastSlotOf84 493

foreach {decls compiler} $argv break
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
#   int (*tcl_PkgProvideEx) _ANSI_ARGS_((...)); /* 0 */     (8.4)
set f [open $decls]
set inTclStubs 0
while {[gets $f line] >= 0} {
    if {[string match "typedef struct TclStubs *" $line]} {set inTclStubs 1}
    if {$inTclStubs && [regexp {^\} TclStubs;} $line]} {break}
    if {$inTclStubs && [regexp {\(\*(\w+)\)\s*(?:_ANSI_ARGS_)?\s*\(.*/\*\s*(\d+)\s*\*/} $line -> field slot]} {
        set slotOf($field) $slot
        set fieldOf($slot) $field
    }
}
close $f
# Every host from 8.4 on numbers its table up to 8.4's last slot.
if {[array size slotOf] < 400 || ![info exists fieldOf($lastSlotOf84)]} {
    puts stderr "could not read the slot table from $decls"
    exit 2
}

set failures 0
# usedBy(slot) = the sources that call through it
foreach src $sources {
    if {[catch {eval [linsert $flags 0 exec $compiler -E] [list $src]} text]} {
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
        lappend usedBy($slotOf($field)) [file tail $src]
    }
}
foreach slot [lsort -integer [array names usedBy]] {
    set field $fieldOf($slot)
    set files [lsort -unique $usedBy($slot)]
    if {$slot > $lastSlotOf84} {
        puts "FAIL: slot $slot ($field) is newer than Tcl 8.4, used in $files"
        incr failures
    } else {
        puts "slot $slot $field"
    }
}
puts "[array size usedBy] slots used, $failures failures"
exit [expr {$failures > 0}]
