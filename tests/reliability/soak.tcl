# Leak soak of the dict command: every subcommand, on success and on each
# of its failure paths, many times over in one interpreter.  After a warm-up
# the resident set of the process must stay where it was; a reference that
# some path forgets to release shows up as steady growth.
#
#   tclsh soak.tcl      (environment: DICT_SOAK_ROUNDS, DICT_SOAK_TOLERANCE_KB)
#
# Each row below is {code resultPattern script}: the script runs in a fresh
# procedure frame and must end with that return code and a result matching
# the glob pattern (checked in every round, so every row really walks the
# path it is meant to).  Rows build their values afresh with [list] or
# [dict create], so both the in-place and the copying branches run each
# round; rows that name a second variable (set e $d) force the copy.

source [file join [file dirname [info script]] .. script setup.tcl]

# Resident set, in kB.  smaps_rollup counts it exactly; the VmRSS line of
# /proc/self/status may lag behind by some dozens of pages, the size of the
# effect being looked for.  Read line by line: a whole-file read would make
# a large buffer of its own, and its pages would count too.  Windows has no
# /proc: there the test helper reads the working set.
proc rssKB {} {
    foreach {file pattern} {
        /proc/self/smaps_rollup {^Rss:\s+(\d+)\s+kB}
        /proc/self/status {^VmRSS:\s+(\d+)\s+kB}
    } {
        if {[catch {open $file} f]} {
            continue
        }
        while {[gets $f line] >= 0} {
            if {[regexp $pattern $line -> kb]} {
                close $f
                return $kb
            }
        }
        close $f
    }
    if {[llength [info commands dicttest::workingset]]} {
        return [dicttest::workingset]
    }
    error "cannot read the resident set size from /proc"
}

set rows {
    {1 {wrong # args: should be "dict subcommand ?arg ...?"} {dict}}
    {1 {bad subcommand "nope": must be append, *, or with} {dict nope}}
    {1 {ambiguous subcommand "s": must be *} {dict s x}}

    {0 2 {dict size [dict create a 1 b 2 a 3]}}
    {0 {} {dict create}}
    {1 {wrong # args: should be "dict create ?key value ...?"} {dict create a}}

    {0 {a 1} {dict get [list a 1]}}
    {0 1 {dict get [list a [list b 1]] a b}}
    {1 {key "x" not known in dictionary} {dict get [list a 1] x}}
    {1 {key "x" not known in dictionary} {dict get [list a [list b 1]] x b}}
    {1 {missing value to go with key} {dict get [list a 1] a b}}
    {1 {missing value to go with key} {dict get [list a 1 b]}}
    {1 {unmatched open brace in list} {dict get "a \{"}}
    {1 {wrong # args: should be "dict get dictionary ?key key ...?"} {dict get}}

    {0 1 {dict exists [list a [list b 1]] a b}}
    {0 0 {dict exists [list a [list b 1]] x b}}
    {0 0 {dict exists [list a [list b 1]] a c}}
    {1 {missing value to go with key} {dict exists [list a 1] a b}}
    {1 {missing value to go with key} {dict exists [list a] a}}
    {1 {wrong # args: *} {dict exists {}}}

    {0 a {dict keys [list a 1 b 2] a}}
    {0 {} {dict keys [list a 1 b 2] c}}
    {0 {ab ac} {lsort [dict keys [list ab 1 ac 2 b 3] a*]}}
    {0 {a b} {lsort [dict keys [list a 1 b 2]]}}
    {1 {missing value to go with key} {dict keys [list a]}}
    {1 {missing value to go with key} {dict keys [list a] a}}
    {1 {wrong # args: *} {dict keys}}

    {0 {1 1} {dict values [list a 1 b 2 c 1] 1}}
    {0 {1 2} {lsort [dict values [list a 1 b 2]]}}
    {1 {missing value to go with key} {dict values [list a] *}}
    {1 {wrong # args: *} {dict values {} a b}}

    {0 2 {dict size [list a 1 b 2]}}
    {1 {missing value to go with key} {dict size [list a]}}
    {1 {wrong # args: *} {dict size}}

    {0 ?* {dict info [list a 1 b 2]}}
    {0 ?* {dict info [dict create]}}
    {1 {missing value to go with key} {dict info [list a]}}
    {1 {wrong # args: *} {dict info}}

    {0 {} {dict merge}}
    {0 {a 1} {dict merge [list a 1]}}
    {1 {missing value to go with key} {dict merge [list a]}}
    {0 {1 3 4} {set d [dict merge [list a 1 b 2] [list b 3 c 4]]; list [dict get $d a] [dict get $d b] [dict get $d c]}}
    {0 {a 1 b 2 3} {set d [list a 1 b 2]; set m [dict merge $d [list b 3 c 4]]; linsert $d end [dict size $m]}}
    {1 {missing value to go with key} {set d [list a 1]; dict merge $d [list b 2] [list c]}}
    {1 {missing value to go with key} {dict merge [list a 1] [list b 2] [list c]}}
    {1 {missing value to go with key} {dict merge [list a] [list b 1]}}
    {0 a {dict merge [list a] [list]}}

    {0 {a 1} {dict remove [list a 1 b 2] b}}
    {0 {a 1} {set d [list a 1 b 2]; dict remove $d b zz}}
    {1 {missing value to go with key} {set d [list a]; dict remove $d k}}
    {1 {missing value to go with key} {dict remove [list a] k}}
    {0 a {dict remove [list a]}}
    {1 {wrong # args: *} {dict remove}}

    {0 {2 3} {set d [dict replace [list a 1] a 2 b 3]; list [dict get $d a] [dict get $d b]}}
    {0 {1 2} {set d [list a 1]; set e [dict replace $d a 2]; list [dict get $d a] [dict get $e a]}}
    {1 {missing value to go with key} {set d [list a]; dict replace $d k v}}
    {1 {missing value to go with key} {dict replace [list a] k v}}
    {1 {wrong # args: *} {dict replace [list a 1] a}}

    {0 {a 1} {dict set d a 1}}
    {0 {1 2} {set d [dict create]; dict set d a b c 1; dict set d a b d 2; list [dict get $d a b c] [dict get $d a b d]}}
    {0 {1 2} {set d [dict create a [dict create b 1]]; set e $d; dict set d a b 2; list [dict get $e a b] [dict get $d a b]}}
    {0 1 {set inner [dict create b 1]; set d [dict create a $inner]; dict set d a c 2; dict size $inner}}
    {1 {missing value to go with key} {set d [list a 1]; dict set d a b 1}}
    {1 {missing value to go with key} {set d [list a]; dict set d b 1}}
    {1 {missing value to go with key} {set d [list a]; set e $d; dict set d b 1}}
    {1 {can't set "d": variable is array} {array set d {x 1}; dict set d a 1}}
    {1 {can't set "d": no} {set d [dict create]; trace add variable d write {error no ;#}; dict set d a 1}}
    {1 {wrong # args: *} {dict set d a}}

    {0 {} {dict unset d a}}
    {0 {b 2} {set d [dict create a 1 b 2]; dict unset d a}}
    {0 1 {set d [dict create a [dict create b 1]]; set e $d; dict unset d a b; dict size [dict get $e a]}}
    {0 {a {}} {set d [dict create a [dict create b 1]]; dict unset d a b}}
    {1 {key "x" not known in dictionary} {set d [dict create a 1]; dict unset d x y}}
    {1 {key "x" not known in dictionary} {set d [dict create a 1]; set e $d; dict unset d x y}}
    {1 {missing value to go with key} {set d [list a]; dict unset d a}}
    {1 {can't set "d": variable is array} {array set d {}; dict unset d a}}
    {1 {wrong # args: *} {dict unset d}}

    {0 xab {set d [dict create k x]; dict append d k a b; dict get $d k}}
    {0 {xxx xxxy} {set v [string repeat x 3]; set d [dict create k $v]; dict append d k y; list $v [dict get $d k]}}
    {0 {k {}} {dict append d k}}
    {1 {missing value to go with key} {set d [list a]; dict append d k x}}
    {1 {missing value to go with key} {set d [list a]; set e $d; dict append d k x}}
    {1 {can't set "d": variable is array} {array set d {}; dict append d k x}}
    {1 {wrong # args: *} {dict append d}}

    {0 {x a {b c}} {set d [dict create k x]; dict lappend d k a {b c}; dict get $d k}}
    {0 {x {x y}} {set l [list x]; set d [dict create k $l]; dict lappend d k y; list $l [dict get $d k]}}
    {0 {k {}} {dict lappend d k}}
    {1 {unmatched open brace in list} {set d [dict create k "\{"]; dict lappend d k y}}
    {1 {unmatched open brace in list} {set d [dict create k "\{"]; set e $d; dict lappend d k y}}
    {1 {unmatched open brace in list} {set v "\{"; set d [dict create k $v]; set e $d; dict lappend d k y}}
    {1 {missing value to go with key} {set d [list a]; dict lappend d k y}}
    {1 {missing value to go with key} {set d [list a]; set e $d; dict lappend d k y}}
    {1 {can't set "d": variable is array} {array set d {}; dict lappend d k y}}
    {1 {wrong # args: *} {dict lappend d}}

    {0 {k 1} {dict incr d k}}
    {0 7 {set d [dict create k 2]; dict incr d k 5; dict get $d k}}
    {0 {2 3} {set d [dict create k 2]; set e $d; dict incr d k; list [dict get $e k] [dict get $d k]}}
    {0 {42 43} {set n [expr {40 + 2}]; set d [dict create k $n]; dict incr d k; list $n [dict get $d k]}}
    {0 -9223372036854775808 {set d [dict create k 9223372036854775807]; dict incr d k; dict get $d k}}
    {0 4294967297 {set d [dict create k 1]; dict incr d k 4294967296; dict get $d k}}
    {0 {a 1 k -3} {set d [dict create a 1]; dict incr d k -3}}
    {1 {expected integer but got "x"} {set d [dict create k 1]; dict incr d k x}}
    {1 {expected integer but got "y"} {set d [dict create k y]; dict incr d k}}
    {1 {expected integer but got "y"} {set d [dict create k y]; set e $d; dict incr d k}}
    {1 {missing value to go with key} {set d [list a]; dict incr d k}}
    {1 {missing value to go with key} {set d [list a]; set e $d; dict incr d k}}
    {1 {can't set "d": variable is array} {array set d {}; dict incr d k}}
    {1 {wrong # args: *} {dict incr d k 1 2}}

    {0 6 {set n 0; dict for {k v} [dict create a 1 b 2 c 3] {incr n $v}; set n}}
    {0 1 {set n 0; dict for {k v} [dict create a 1 b 2 c 3] {incr n; break}; set n}}
    {0 3 {set n 0; dict for {k v} [dict create a 1 b 2 c 3] {incr n; continue; error no}; set n}}
    {0 3 {set d [dict create a 1 b 2 c 3]; set n 0; dict for {k v} $d {unset -nocomplain d; incr n}; set n}}
    {0 4 {set d [dict create a 1 b 2]; set n 0; dict for {k v} $d {dict for {k2 v2} $d {incr n}}; set n}}
    {2 out {dict for {k v} [dict create a 1] {return out}}}
    {1 boom {dict for {k v} [dict create a 1 b 2] {
        error boom}}}
    {1 {must have exactly two variable names} {dict for {k} [dict create a 1] {}}}
    {1 {unmatched open brace in list} {dict for "k \{" [dict create a 1] {}}}
    {1 {missing value to go with key} {dict for {k v} [list a] {}}}
    {1 {couldn't set key variable: "arr"} {array set arr {}; dict for {arr v} [dict create a 1] {}}}
    {1 {couldn't set value variable: "arr"} {array set arr {}; dict for {k arr} [dict create a 1] {}}}
    {1 {wrong # args: *} {dict for {k v} {}}}

    {0 {ab ac} {lsort [dict keys [dict filter [dict create ab 1 ac 2 b 3] key a*]]}}
    {0 {b 3} {dict filter [dict create ab 1 ac 2 b 3] key b}}
    {0 {} {dict filter [dict create ab 1 ac 2 b 3] key zz}}
    {0 {a* 1} {dict filter [dict create a* 1 ab 2] key {a\*}}}
    {0 {a c} {lsort [dict keys [dict filter [dict create a 1 b 2 c 1] value 1]]}}
    {0 {b c} {lsort [dict keys [dict filter [dict create a 1 b 2 c 3] script {k v} {expr {$v > 1}}]]}}
    {0 {b 2} {dict filter [dict create a 1 b 2 c 3] script {k v} {if {$v != 2} continue; set v}}}
    {0 1 {set n 0; dict size [dict filter [dict create a 1 b 2 c 3] script {k v} {if {[incr n] == 2} break; set n 1}]}}
    {2 out {dict filter [dict create a 1 b 2] script {k v} {return out}}}
    {1 {expected boolean value but got "x"} {dict filter [dict create a 1 b 2] script {k v} {format x}}}
    {1 boom {dict filter [dict create a 1 b 2] script {k v} {
        error boom}}}
    {1 {must have exactly two variable names} {dict filter [dict create a 1] script {k v w} {}}}
    {1 {unmatched open brace in list} {dict filter [dict create a 1] script "k \{" {}}}
    {1 {couldn't set key variable: "arr"} {array set arr {}; dict filter [dict create a 1] script {arr v} {}}}
    {1 {couldn't set value variable: "arr"} {array set arr {}; dict filter [dict create a 1] script {k arr} {}}}
    {1 {missing value to go with key} {dict filter [list a] key *}}
    {1 {missing value to go with key} {dict filter [list a] value *}}
    {1 {missing value to go with key} {dict filter [list a] script {k v} {}}}
    {1 {bad filterType "bogus": must be key, script, or value} {dict filter {} bogus x}}
    {1 {wrong # args: *} {dict filter {}}}
    {1 {wrong # args: *} {dict filter {} key}}
    {1 {wrong # args: *} {dict filter {} value a b}}
    {1 {wrong # args: *} {dict filter {} script {k v}}}

    {0 {10 0} {set d [dict create a 1 b 2]; dict update d a x b y {set x 10; unset y}; list [dict get $d a] [dict exists $d b]}}
    {0 {1 2} {set d [dict create a 1]; set e $d; dict update d a x {set x 2}; list [dict get $e a] [dict get $d a]}}
    {0 {1 5} {set d [dict create a 1]; list [catch {dict update d a x {set x 5; error boom}}] [dict get $d a]}}
    {0 {3 2 r} {set d [dict create a 1]; list [catch {dict update d a x {set x 2; format r; break}}] [dict get $d a] [dict update d a x {format r}]}}
    {0 {1 2} {set d [dict create a 1]; dict update d a x zz y {dict set d q 2; set y 3; unset y}; list [dict get $d a] [dict get $d q]}}
    {1 {can't read "d": no such variable} {dict update d a x {}}}
    {1 {missing value to go with key} {set d [list a]; dict update d a x {}}}
    {1 {can't set "x": variable is array} {array set x {}; set d [dict create a 1]; dict update d a x {}}}
    {0 r {set d [dict create a 1]; dict update d a x {unset d; format r}}}
    {1 {missing value to go with key} {set d [dict create a 1]; dict update d a x {set d [list q]}}}
    {1 {can't set "d": no} {set d [dict create a 1]; dict update d a x {trace add variable d write {error no ;#}}}}
    {1 {wrong # args: *} {dict update d a x y {}}}

    {0 {10 0} {set d [dict create a 1 b 2]; dict with d {set a 10; unset b}; list [dict get $d a] [dict exists $d b]}}
    {0 3 {set d [dict create p [dict create a 1] q 2]; dict with d p {set a 3}; dict get $d p a}}
    {0 {1 2} {set d [dict create a 1]; set e $d; dict with d {set a 2}; list [dict get $e a] [dict get $d a]}}
    {0 {1 2 1} {set d [dict create p [dict create a 1]]; set e $d; dict with d p {set a 2}; list [dict get $e p a] [dict get $d p a] [dict size $d]}}
    {0 {1 5} {set d [dict create a 1]; list [catch {dict with d {set a 5; error boom}}] [dict get $d a]}}
    {3 {} {set d [dict create a 1]; dict with d {break}}}
    {1 {can't read "d": no such variable} {dict with d {}}}
    {1 {key "p" not known in dictionary} {set d [dict create]; dict with d p {}}}
    {1 {missing value to go with key} {set d [dict create p x]; dict with d p {}}}
    {1 {missing value to go with key} {set d [list a]; dict with d {}}}
    {1 {can't set "a": variable is array} {array set a {}; set d [dict create a 1]; dict with d {}}}
    {0 r {set d [dict create a 1]; dict with d {unset d; format r}}}
    {1 {missing value to go with key} {set d [dict create a 1]; dict with d {set d [list q]}}}
    {1 {missing value to go with key} {set d [dict create p [dict create a 1]]; dict with d p {dict set d p x}}}
    {0 r {set d [dict create p [dict create a 1]]; dict with d p {dict unset d p; format r}}}
    {1 {can't set "d": no} {set d [dict create a 1]; dict with d {trace add variable d write {error no ;#}}}}
    {1 {wrong # args: *} {dict with d}}
}

# Run one row in a fresh frame; returns "" or a description of the mismatch.
proc runRow {code pattern script} {
    set got [catch $script result]
    if {$got != $code || ![string match $pattern $result]} {
        return "expected code $code and {$pattern}, got code $got and {$result}: $script"
    }
    return ""
}

# One round over all rows; the first mismatch is an error.
proc round {} {
    foreach row $::rows {
        set bad [eval [linsert $row 0 runRow]]
        if {$bad ne ""} {
            error $bad
        }
    }
}

proc setting {name default} {
    if {[info exists ::env($name)]} {
        return $::env($name)
    }
    return $default
}
# Run warm-up rounds, then the measured rounds with a reading of the
# resident set every `step` rounds.  The allocator's heap breathes a little
# (a trim here, a fresh page there), so single readings are not compared:
# "before" is the highest reading of the first quarter, "after" the lowest
# of the last quarter.  A leak grows the set steadily over the half between
# them; breathing does not.  Returns {before after}.
proc soak {warmup rounds step} {
    for {set i 0} {$i < $warmup} {incr i} round
    set readings {}
    for {set i 0} {$i < $rounds} {incr i} {
        round
        if {$i % $step == 0} {
            lappend readings [rssKB]
        }
    }
    set quarter [expr {[llength $readings] / 4}]
    if {$quarter < 1} {
        set quarter 1
    }
    set first [lsort -integer [lrange $readings 0 [expr {$quarter - 1}]]]
    set last [lsort -integer [lrange $readings end-[expr {$quarter - 1}] end]]
    return [list [lindex $first end] [lindex $last 0]]
}

set rounds [setting DICT_SOAK_ROUNDS 4000]
set toleranceKB [setting DICT_SOAK_TOLERANCE_KB 64]

# The soak cannot measure anything under a sanitizer runtime or valgrind,
# whose own bookkeeping grows as the program allocates.
if {[info exists env(LD_PRELOAD)] && [regexp {asan|valgrind|vgpreload} $env(LD_PRELOAD)]} {
    puts "soak skipped: LD_PRELOAD=$env(LD_PRELOAD)"
    exit 77
}

test soak-1.1 "every subcommand and failure path, $rounds rounds, RSS steady" -body {
    foreach sub {append create exists filter for get incr info keys lappend
                 merge remove replace set size unset update values with} {
        if {![string match "*dict $sub *" $rows]} {
            error "no row runs dict $sub"
        }
    }
    foreach {before after} [soak 500 $rounds 50] break
    puts "soak.script: [llength $rows] rows, rss before $before kB after $after kB\
          over $rounds rounds (tolerance $toleranceKB kB)"
    expr {$after - $before <= $toleranceKB}
} -result 1

finishTests
