# script.tcl --
#
#	Script-level benchmarks of the dict command, side by side in one
#	interpreter with floor commands (bench/floor.cpp), Tcl arrays, TclX
#	keyed lists and plain lists searched with lsearch.
#
#	    tclsh script.tcl FLOORLIB OUTFILE ?SIZES? ?TARGETMS?
#	    tclsh script.tcl FLOORLIB OUTFILE --count OP IMPL N REPS
#
#	TCLLIBPATH must name the build directory of the package.  Writes one
#	line per measurement to OUTFILE:
#	    script OP IMPL N MICROSECONDS-PER-OP
#	where the cost of the bare loop around the operation is already taken
#	off.  Every body runs inside a proc, under `time`, so it is compiled.
#	Runs in Tcl 8.4 as well as in later hosts (no {*}, lassign, in/ni,
#	lrepeat, min/max in expressions or string cat); TclX keyed lists are
#	measured only where the host has TclX.
#	The implementations of one operation are timed in turns, and the
#	fastest of fifteen rounds (of about TARGETMS each) counts.
#
#	With --count, only REPS passes of one operation over the key sample
#	of size N run, and callgrind collects only around them (floor::collect;
#	run callgrind with --collect-atstart=no).  IMPL "bare" is the loop
#	alone.  Writes "count OP IMPL N OPS" to OUTFILE, OPS the number of
#	operations collected.
#
#	Operations on single keys run over a sample of the keys (at most
#	100000, spread over the whole dictionary) as fresh string objects, so
#	lookups compare strings as a script's would.  Operations on the whole
#	collection (for, filter, merge, with) report the cost per entry.

foreach {floorLib outFile sizes targetMs} $argv break
set countMode [expr {$sizes eq "--count"}]
if {$countMode} {
    foreach {countOp countImpl countN countReps} [lrange $argv 3 end] break
    set sizes {}
} elseif {$sizes eq ""} {
    set sizes {10 1000 100000 1000000}
}
if {$targetMs eq ""} {set targetMs 5}

proc minOf {a b} {expr {$a < $b ? $a : $b}}
proc maxOf {a b} {expr {$a > $b ? $a : $b}}

if {[package require dict] ne $env(DICT_VERSION)} {error "package dict $env(DICT_VERSION) expected"}
if {[lsearch -glob [info loaded] "*[file tail $env(DICT_LIBRARY)] Dict"] < 0} {error "dict command is not ours"}
load $floorLib Benchfloor
set haveTclx [expr {![catch {package require Tclx}]}]

set out [open $outFile w]

# ------------------------------------------------------------------
# Data for one size: the pair list L and from it the dictionary D, the
# array A, the keyed list KL, the floor's raw table and the halves used by
# merge.  Keys k0 k1 ..., values 0 1 ... (integers).

source [file join [file dirname [file normalize [info script]]] data.tcl]

proc buildKeyed {l} {
    set kl {}
    foreach {k v} $l {
        lappend kl [list $k $v]
    }
    return $kl
}

# A dictionary made from a copy of a list (the copy is converted in place).
proc dictOf {l} {
    set d [lrange $l 0 end]
    dict size $d
    return $d
}

# At most 100000 keys spread over the n entries; at least 1000, going round
# the n keys again when n is smaller, so that the loop's own cost per pass
# is spread thin.
proc sampleKeys {n} {
    set m [minOf $n 100000]
    set step [expr {$n / $m}]
    set count [maxOf $m 1000]
    set keys {}
    for {set j 0} {[llength $keys] < $count} {incr j} {
        set i [expr {$j % $m}]
        # A new string object each time: not the key object stored.
        lappend keys k[expr {$i * $step}]
    }
    return $keys
}

# With light set, only what the single-key operations of the dictionary and
# the floor need.
proc setUp {n {light 0}} {
    global L D A KL D1 D2 A1 A2 N haveTclx
    unset -nocomplain L D A KL D1 D2 A1 A2
    set N $n
    namespace eval ::withD$n {}
    namespace eval ::withA$n {}
    floor::clear
    set L [buildPairs $n]
    set D [dictOf $L]
    floor::load $L
    if {$light} return
    array set A $L
    set half [expr {$n / 2}]
    set l1 [lrange $L 0 [expr {2 * $half - 1}]]
    set l2 [lrange $L [expr {2 * $half}] end]
    set D1 [dictOf $l1]
    set D2 [dictOf $l2]
    array set A1 $l1
    array set A2 $l2
    floor::halves $l1 $l2
    if {$haveTclx} {
        set KL [buildKeyed $L]
        keylget KL k0
    }
}

# ------------------------------------------------------------------
# Benchmark procs.  Each body gets a proc of its own that links the
# globals and runs the body once for every key of a sample (the key is
# $k); the proc body, loop included, is compiled with local variables.
# A second proc times REPS calls of the first with `time`.

set benchNo 0
proc defineBench {body} {
    global benchNo
    set name ::bench[incr benchNo]
    proc $name {keys} [string map [list @BODY@ $body] {
        upvar #0 D d A a KL kl L l D1 d1 D2 d2 A1 a1 A2 a2
        foreach k $keys {@BODY@}
    }]
    proc ${name}.time {keys reps} [string map [list @NAME@ $name] {
        lindex [time {@NAME@ $keys} $reps] 0
    }]
    return $name
}

# Reps that make one timed run of bench over keys last about targetMs, and
# the microseconds per pass seen while finding them.
proc calibrate {bench keys} {
    global targetMs
    set reps 1
    while 1 {
        set us [expr {[$bench.time $keys $reps] * $reps}]
        if {$us >= $targetMs * 100 || $reps >= 1000000} break
        set reps [expr {$reps * 10}]
    }
    set perPass [expr {$us / double($reps)}]
    return [list [maxOf 1 [expr {int($targetMs * 1000.0 / [maxOf $perPass 0.001])}]] $perPass]
}

# Microseconds per pass for each of a list of {bench keys} runs.  The runs
# take turns over many short rounds, and the fastest round of each counts:
# on a shared machine the speed of a core changes for seconds at a time,
# and the turns give every run its share of the fast stretches.  Runs of
# more than 0.2 s get one round.
proc timeTogether {runs} {
    set plan {}
    set best {}
    set rounds 15
    foreach run $runs {
        foreach {bench keys} $run break
        foreach {reps perPass} [calibrate $bench $keys] break
        if {$perPass > 200000} {set rounds 1}
        lappend plan [list $bench $keys $reps]
        lappend best {}
    }
    for {set r 0} {$r < $rounds} {incr r} {
        set i 0
        foreach p $plan {
            foreach {bench keys reps} $p break
            set t [$bench.time $keys $reps]
            if {$r == 0 || $t < [lindex $best $i]} {
                lset best $i $t
            }
            incr i
        }
    }
    return $best
}

# Cost per key of each body (name body keys triples) over its keys, less the
# bare loop over the same keys, timed together.  Returns name cost pairs.
proc perKey {items} {
    set runs {}
    set bareOf {}
    foreach {name body keys} $items {
        lappend runs [list [defineBench $body] $keys]
    }
    set bare [defineBench {}]
    set distinct {}
    foreach {name body keys} $items {
        if {[lsearch -exact $distinct $keys] < 0} {
            lappend distinct $keys
            lappend runs [list $bare $keys]
        }
    }
    set times [timeTogether $runs]
    set result {}
    set i 0
    foreach {name body keys} $items {
        set bareTime [lindex $times [expr {[llength $items] / 3 + [lsearch -exact $distinct $keys]}]]
        lappend result $name [maxOf 0.0 [expr {([lindex $times $i] - $bareTime) / double([llength $keys])}]]
        incr i
    }
    return $result
}

# Cost per entry of each body (name body pairs) that works on all n entries
# at once, timed together.  Returns name cost pairs.
proc perEntry {items n} {
    set runs {}
    foreach {name body} $items {
        lappend runs [list [defineBench $body] {x}]
    }
    set result {}
    foreach {name body} $items t [timeTogether $runs] {
        lappend result $name [expr {$t / double($n)}]
    }
    return $result
}

proc report {op impl n us} {
    global out
    puts $out [format "script %s %s %d %.5f" $op $impl $n $us]
    flush $out
    puts [format "  %-8s %-10s %8d %10.4f us" $op $impl $n $us]
}

# Slow implementations (lsearch over the whole list) get a shorter sample,
# still spread over the whole list.
proc sampleFor {impl keys n} {
    if {$impl ne "list" || $n <= 1000} {
        return $keys
    }
    set m [maxOf 2 [expr {1000000 / $n}]]
    set step [maxOf 1 [expr {[llength $keys] / $m}]]
    set sample {}
    for {set i 0} {$i < [llength $keys]} {incr i $step} {
        lappend sample [lindex $keys $i]
    }
    return $sample
}

# op -> list of impl body pairs.  keyl rows need TclX.  The operations
# change the same entries one after the other: append comes before lappend
# so that it appends to short values, not to the string of a long list.
set keyOps {
    get {
        dict      {dict get $d $k}
        floor     {floor::get $d $k}
        floor+sub {floor::sub get $d $k}
        array     {set a($k)}
        keyl      {keylget kl $k}
        list      {lindex $l [expr {[lsearch -exact $l $k] + 1}]}
    }
    exists {
        dict      {dict exists $d $k}
        floor     {floor::exists $d $k}
        array     {info exists a($k)}
        keyl      {keylget kl $k {}}
        list      {expr {[lsearch -exact $l $k] >= 0}}
    }
    set {
        dict      {dict set d $k 1}
        floor     {floor::set d $k 1}
        floor+put {floor::put d $k 1}
        array     {set a($k) 1}
        keyl      {keylset kl $k 1}
        list      {lset l [expr {[lsearch -exact $l $k] + 1}] 1}
    }
    incr {
        dict      {dict incr d $k}
        floor     {floor::set d $k}
        array     {incr a($k)}
        keyl      {keylset kl $k [expr {[keylget kl $k] + 1}]}
    }
    append {
        dict      {dict append d $k x}
        floor     {floor::set d $k x}
        array     {append a($k) x}
    }
    lappend {
        dict      {dict lappend d $k x}
        floor     {floor::set d $k x}
        array     {lappend a($k) x}
    }
    update {
        dict      {dict update d $k v {}}
        floor     {set v [floor::get $d $k]; floor::set d $k $v}
        array     {set v $a($k); set a($k) $v}
    }
}

set wholeOps {
    for {
        dict      {dict for {kk vv} $d {}}
        list      {foreach {kk vv} $l {}}
        array     {foreach {kk vv} [array get a] {}}
    }
    filter {
        dict      {dict filter $d key k1*}
        array     {array get a k1*}
    }
    merge {
        dict      {dict merge $d1 $d2}
        floor     {floor::merge $d1 $d2}
        array     {array set m [array get a1]; array set m [array get a2]; unset m}
    }
    with {
        dict      {namespace eval ::withD$::N {dict with ::D {}}}
        array     {set ns ::withA$::N; foreach {kk vv} [array get a] {set ${ns}::$kk $vv}; foreach kk [array names a] {set a($kk) [set ${ns}::$kk]}}
    }
}

# dict with makes its variables in a namespace of its own, where they stay
# from one run to the next: the host's cost of creating and deleting a
# great many variables (in a proc frame it grows faster than the number of
# variables) is not what is measured here.

if {$countMode} {
    setUp $countN 1
    set keys [sampleKeys $countN]
    array set bodies [concat $keyOps $wholeOps]
    if {[info exists bodies($countOp)]} {
        array set impls $bodies($countOp)
    }
    if {$countImpl eq "bare"} {
        set impls(bare) {}
    }
    if {![info exists impls($countImpl)]} {
        error "no benchmark $countOp $countImpl"
    }
    array set whole $wholeOps
    if {[info exists whole($countOp)]} {
        set keys {x}
    }
    set bench [defineBench $impls($countImpl)]
    $bench.time $keys 1
    floor::collect on
    $bench.time $keys $countReps
    floor::collect off
    puts $out "count $countOp $countImpl $countN [expr {$countReps * [llength $keys]}]"
}

foreach n $sizes {
    puts "size $n ([clock format [clock seconds] -format %H:%M:%S])"
    setUp $n
    puts "  set up ([clock format [clock seconds] -format %H:%M:%S])"
    foreach {op impls} $wholeOps {
        foreach {impl cost} [perEntry $impls $n] {
            report $op $impl $n $cost
        }
    }
    set keys [sampleKeys $n]
    foreach {op impls} $keyOps {
        set items {}
        foreach {impl body} $impls {
            if {$impl eq "keyl" && !$haveTclx} continue
            lappend items $impl $body [sampleFor $impl $keys $n]
        }
        foreach {impl cost} [perKey $items] {
            report $op $impl $n $cost
        }
    }
}
close $out
