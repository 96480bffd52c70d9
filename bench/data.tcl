# Benchmark data shared by script.tcl and memory.tcl.

# The flat pair list k0 0 k1 1 ... of n entries.
proc buildPairs {n} {
    set l {}
    for {set i 0} {$i < $n} {incr i} {
        lappend l k$i $i
    }
    return $l
}
