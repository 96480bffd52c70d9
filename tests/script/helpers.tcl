# Helpers shared by the script test files.  None of them uses a dictionary
# command: they look at values through lists and strings only.  They run on
# Tcl 8.4 too.

# The pairs of dictionary d as a flat list sorted by key, read from a fresh
# copy of its string form.
proc pairs {d} {
    set flat {}
    foreach pair [lsort -index 0 [pairList $d]] {
        lappend flat [lindex $pair 0] [lindex $pair 1]
    }
    set flat
}

# The pairs of dictionary d as a sorted list of {key value} lists.
proc pairList {d} {
    set r {}
    foreach {k v} "$d " {
        lappend r [list $k $v]
    }
    lsort $r
}

# A fresh value with the string form of v and no internal form.
proc copyString {v} {string range "$v " 0 end-1}
proc fresh {s} {
    string range "x$s" 1 end
}

# True when d's string form is the canonical list of its own elements.
proc canonical {d} {
    set s "$d "
    expr {[eval [linsert $s 0 list]] eq $d}
}

# Trace callbacks: log accesses, count them, fail.
proc logTrace {n1 n2 op} {lappend ::log "$n1 $op"}
# countAccess counts the accesses to a variable in the array ::accesses,
# by operation (a count starts at nothing: 8.4's incr creates no variable).
proc countAccess {name1 name2 op} {
    if {![info exists ::accesses($op)]} {
        set ::accesses($op) 0
    }
    incr ::accesses($op)
}
proc failTrace args {
    error boom
}

# Ends the calling script with any result code, as a procedure returning
# it does (8.4 has no return -level 0).
proc codeResult {code result} {
    return -code $code $result
}

# Makes the variable named varName refuse writes: it keeps its value and
# the write fails with "read-only".
proc readOnly {varName} {
    upvar 1 $varName var
    trace add variable var write [list readOnlyTrace $var]
}
proc readOnlyTrace {keep n1 n2 op} {
    upvar 1 $n1 var
    set var $keep
    error read-only
}

# The list parser's own message for an unmatched open brace.
catch {llength "a \{"} listMsg
