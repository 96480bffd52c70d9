# memory.tcl --
#
#	Resident memory per entry of one container, measured in a process of
#	its own:
#
#	    tclsh memory.tcl FLOORLIB KIND N
#
#	The n keys (k0 k1 ...) and values (0 1 ...) exist as objects before
#	the first reading; the container is then filled with those very
#	objects, so the difference is what the container itself costs.
#	KIND is dict, array, raw (the floor's object-keyed hash table), keyl
#	(TclX keyed list, converted from a list of {key value} lists) or list
#	(a copy of the flat pair list).  Prints "memory KIND N BYTES".

lassign $argv floorLib kind n

if {[package require dict] ne $env(DICT_VERSION)} {error "package dict $env(DICT_VERSION) expected"}
if {[lsearch -glob [info loaded] "*[file tail $env(DICT_LIBRARY)] Dict"] < 0} {error "dict command is not ours"}
load $floorLib Benchfloor

proc rssBytes {} {
    set f [open /proc/self/status]
    set status [read $f]
    close $f
    regexp {VmRSS:\s+(\d+)\s+kB} $status -> kb
    return [expr {$kb * 1024}]
}

source [file join [file dirname [file normalize [info script]]] data.tcl]

proc fillDict {l} {
    set d [dict create]
    foreach {k v} $l {
        dict set d $k $v
    }
    return $d
}

proc fillArray {l} {
    upvar #0 A a
    foreach {k v} $l {
        set a($k) $v
    }
}

proc fillKeyed {l} {
    set kl {}
    foreach {k v} $l {
        lappend kl [list $k $v]
    }
    keylget kl k0
    return $kl
}

set L [buildPairs $n]
if {$kind eq "keyl"} {
    package require Tclx
}
set before [rssBytes]
switch -- $kind {
    dict  {set D [fillDict $L]}
    array {fillArray $L}
    raw   {floor::load $L}
    keyl  {set KL [fillKeyed $L]}
    list  {set C [lrange $L 0 end]}
    default {error "unknown kind $kind"}
}
set after [rssBytes]
puts [format "memory %s %d %.1f" $kind $n [expr {($after - $before) / double($n)}]]
