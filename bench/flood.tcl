# flood.tcl --
#
#	Keys chosen to collide in the host's hash table against ordinary keys:
#	the time to fill an empty container with n keys, for the dict command,
#	a Tcl array and the raw object-keyed table of the floor (floor::put).
#
#	    tclsh flood.tcl FLOORLIB OUTFILE SIZES ?ROUNDS?
#
#	TCLLIBPATH must name the build directory of the package.  Runs in Tcl
#	8.4 as well as in later hosts.  Writes to OUTFILE:
#	    flood IMPL KIND N MICROSECONDS-PER-FILL
#	    chain KIND N AVERAGE-SEARCH-DISTANCE
#	    hash KIND N DISTINCT-HASH-VALUES
#	KIND is "colliding" or "ordinary".  The fastest of ROUNDS (default 5)
#	rounds counts; in each round every run takes its turn, but a fill of
#	more than 0.1 s takes part in two rounds at most.
#
#	The host's string hash is h = h * 9 + c over the bytes of the string
#	(written result += (result << 3) + c), kept in 32 bits.  Appending the
#	two bytes x y to a string of hash h gives h * 81 + 9x + y, and
#	9 * 'a' + 'J' = 9 * 97 + 74 = 947 = 9 * 98 + 65 = 9 * 'b' + 'A': the
#	blocks "aJ" and "bA" add the same to any hash.  So all 2^m strings of m
#	such blocks have one hash value, and since the table compares the full
#	hash before the key, every one of them lands in the same chain of
#	whatever size the table has grown to: each insert compares the new key
#	with every key already there, and n inserts cost n^2 / 2 comparisons.
#	The ordinary keys have the same length ("k" and a zero-padded number),
#	so that hashing and comparing a key cost the same in both kinds.
#
#	The collision is checked twice: classicHash below computes the hash of
#	every key ("hash" lines: 1 for the colliding keys), and `dict info`
#	reports the table's own average search distance ("chain" lines:
#	(n + 1) / 2 when all n entries share one chain).

foreach {floorLib outFile sizes rounds} $argv break
if {$rounds eq ""} {set rounds 5}

if {[package require dict] ne $env(DICT_VERSION)} {error "package dict $env(DICT_VERSION) expected"}
if {[lsearch -glob [info loaded] "*[file tail $env(DICT_LIBRARY)] Dict"] < 0} {error "dict command is not ours"}
load $floorLib Benchfloor

proc maxOf {a b} {expr {$a > $b ? $a : $b}}

# The hash of a string of bytes (all keys here are ASCII), in 32 bits.
proc classicHash {s} {
    set h 0
    foreach c [split $s ""] {
        scan $c %c code
        set h [expr {($h + ($h << 3) + $code) & 0xFFFFFFFF}]
    }
    return $h
}

# The first n strings of m blocks "aJ"/"bA" (key i spells i in binary).
proc collidingKeys {n m} {
    set keys {}
    for {set i 0} {$i < $n} {incr i} {
        set k ""
        for {set b [expr {$m - 1}]} {$b >= 0} {incr b -1} {
            append k [expr {($i >> $b) & 1 ? "bA" : "aJ"}]
        }
        lappend keys $k
    }
    return $keys
}

# n keys of the same length 2m: "k" and the number i, zero-padded.
proc ordinaryKeys {n m} {
    set keys {}
    for {set i 0} {$i < $n} {incr i} {
        lappend keys [format k%0*d [expr {2 * $m - 1}] $i]
    }
    return $keys
}

proc distinctHashes {keys} {
    foreach k $keys {
        set seen([classicHash $k]) {}
    }
    return [array size seen]
}

# Each fill starts from an empty container and frees it at the end.
proc fill.dict {keys} {
    set d {}
    foreach k $keys {
        dict set d $k 1
    }
    dict size $d
}
proc fill.array {keys} {
    foreach k $keys {
        set a($k) 1
    }
    array size a
}
proc fill.raw {keys} {
    foreach k $keys {
        floor::put v $k 1
    }
    set size [floor::size]
    floor::clear
    return $size
}

# Microseconds per fill: enough fills in one timed run to last about 20 ms.
proc measure {impl keys reps} {
    lindex [time [list fill.$impl $keys] $reps] 0
}

set out [open $outFile w]
set largest 0
foreach n $sizes {
    set largest [maxOf $largest $n]
}
# One length for every size: the blocks needed for the largest.
set m 1
while {(1 << $m) < $largest} {
    incr m
}

foreach n $sizes {
    set keys(colliding) [collidingKeys $n $m]
    set keys(ordinary) [ordinaryKeys $n $m]
    foreach kind {colliding ordinary} {
        if {[llength [lsort -unique $keys($kind)]] != $n} {
            error "$kind keys are not distinct"
        }
        puts $out "hash $kind $n [distinctHashes $keys($kind)]"
        set d {}
        foreach k $keys($kind) {
            dict set d $k 1
        }
        set distance ""
        regexp {average search distance for entry: *([0-9.]+)} [dict info $d] -> distance
        puts $out "chain $kind $n $distance"
        unset d
    }
    set plan {}
    foreach impl {dict array raw} {
        foreach kind {colliding ordinary} {
            set t [measure $impl $keys($kind) 1]
            set reps [maxOf 1 [expr {int(20000.0 / [maxOf $t 1])}]]
            set last [expr {$t > 100000 ? 2 : $rounds}]
            lappend plan [list $impl $kind $reps $last]
        }
    }
    catch {unset best}
    for {set r 0} {$r < $rounds} {incr r} {
        foreach p $plan {
            foreach {impl kind reps last} $p break
            if {$r >= $last} continue
            set t [measure $impl $keys($kind) $reps]
            if {![info exists best($impl,$kind)] || $t < $best($impl,$kind)} {
                set best($impl,$kind) $t
            }
        }
    }
    foreach p $plan {
        foreach {impl kind} $p break
        puts $out [format "flood %s %s %d %.1f" $impl $kind $n $best($impl,$kind)]
        puts [format "  %-6s %-10s %6d %12.1f us" $impl $kind $n $best($impl,$kind)]
    }
    flush $out
}
close $out
