# What the kit's test files (client.test, ported.test) share, sourced after
# tests/script/setup.tcl.

# Directory of the library that `load` used for the given init prefix
# (normalized), or "none".
proc loadedFrom {prefix} {
    foreach item [info loaded] {
        if {[lindex $item 1] eq $prefix} {
            return [file normalize [file dirname [lindex $item 0]]]
        }
    }
    return none
}
