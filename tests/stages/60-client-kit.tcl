# The example client extension (examples/client), built against the
# installed kit, loaded beside the installed package in a stock tclsh.
# Run by 60-client-kit.sh with TCLLIBPATH naming the install prefix's lib
# directory and the client's directory; DICTCLIENT_DIR is where the client
# that must be loaded lives.

source [file join [file dirname [info script]] .. support setup.tcl]

# Dictionaries are compared as sorted key/value pairs (entries have no
# order of their own); nested values are compared as strings.
proc pairs {d} {
    set out {}
    foreach k [lsort [dict keys $d]] {
        lappend out $k [dict get $d $k]
    }
    return $out
}

# Directory of the library that `load` used for the given init prefix.
proc loadedFrom {prefix} {
    foreach item [info loaded] {
        if {[lindex $item 1] eq $prefix} {
            return [file normalize [file dirname [lindex $item 0]]]
        }
    }
    return none
}

test client-1.1 {both packages load, the client from where it was built} -body {
    list [package require dictclient] [package present dict] \
        [string equal [loadedFrom Dictclient] [file normalize $env(DICTCLIENT_DIR)]]
} -result {1.0 8.5.3 1}

# Tcl_DictObjSize through the table, on values of several origins.
foreach {n value size} {
    1 {} 0
    2 {a 1} 1
    3 {a 1 a 2} 1
    4 {a 1 b 2 c {x y}} 3
} {
    test client-2.$n "count of {$value}" -body {
        list [dictclient::count $value] [dictclient::count [eval [linsert $value 0 dict create]]]
    } -result [list $size $size]
}
test client-2.5 {count of a value that is no dictionary: the conversion's message} -body {
    dictclient::count {a b c}
} -returnCodes error -result {missing value to go with key}

# First/Next over the argument, NewDictObj/Get/Put building the result.
test client-3.1 {invert groups the keys holding each value} -body {
    set d [dict create a 1 b 2 c 1 d 3 e 1]
    set inv [dictclient::invert $d]
    set out [list [dict size $inv]]
    foreach v [lsort [dict keys $inv]] {
        lappend out $v [lsort [dict get $inv $v]]
    }
    lappend out [pairs $d]
} -result {3 1 {a c e} 2 b 3 d {a 1 b 2 c 1 d 3 e 1}}
test client-3.2 {invert of an empty dictionary is an empty dictionary} -body {
    set inv [dictclient::invert {}]
    list [dict size $inv] [string length $inv]
} -result {0 0}
test client-3.3 {invert's result is changed by our dict commands like any dictionary} -body {
    set inv [dictclient::invert {k v}]
    dict lappend inv v k2
    dict set inv w x
    pairs $inv
} -result {v {k k2} w x}

# Tcl_DictObjPutKeyList making the missing levels.
test client-4.1 {unflatten builds nested dictionaries from dotted keys} -body {
    set n [dictclient::unflatten {server.host example.org server.port 80 log.level info top x}]
    list [lsort [dict keys $n]] [pairs [dict get $n server]] \
        [dict get $n log level] [dict get $n top]
} -result {{log server top} {host example.org port 80} info x}
test client-4.2 {unflatten with a separator of two characters, three levels deep} -body {
    set n [dictclient::unflatten {a::b::c 1 a::b::d 2 a::e 3} ::]
    list [pairs [dict get $n a b]] [dict get $n a e] [dict exists $n a::b::c]
} -result {{c 1 d 2} 3 0}
test client-4.3 {unflatten of a value that is no dictionary} -body {
    dictclient::unflatten {a.b}
} -returnCodes error -result {missing value to go with key}

# A search ended early with Tcl_DictObjDone.
foreach {n value wanted result} {
    1 {a 1 b 2 c 3} 2 b
    2 {a 1 b 2 c 3} 4 {}
    3 {} 1 {}
    4 {a {x y} b z} {x y} a
} {
    test client-5.$n "findvalue $wanted in {$value}" -body {
        dictclient::findvalue $value $wanted
    } -result $result
}

# Tcl_DictObjRemove (one key) and Tcl_DictObjRemoveKeyList (a path), on a copy.
test client-6.1 {remove one key; the argument keeps its entries} -body {
    set d [dict create a 1 b 2 c 3]
    set r [dictclient::remove $d b]
    list [pairs $r] [pairs $d]
} -result {{a 1 c 3} {a 1 b 2 c 3}}
test client-6.2 {remove along a path} -body {
    set d [dict create top [dict create keep 1 drop 2] other 3]
    set r [dictclient::remove $d top drop]
    list [pairs [dict get $r top]] [dict get $r other] [pairs [dict get $d top]]
} -result {{keep 1} 3 {drop 2 keep 1}}
test client-6.3 {remove of an absent last key changes nothing} -body {
    pairs [dictclient::remove {a {b 1}} a zz]
} -result {a {b 1}}
test client-6.4 {remove through an absent inner key: the path's message} -body {
    dictclient::remove {a {b 1}} x b
} -returnCodes error -result {key "x" not known in dictionary}

test client-7.1 {the client's results and ours mix in one interpreter} -body {
    set d [dictclient::unflatten {p.q 1}]
    dict set d p r 2
    dict incr d n 5
    set inv [dictclient::invert [dict get $d p]]
    list [pairs [dict get $d p]] [dict get $d n] [lsort [dict keys $inv]] \
        [dictclient::count [dict merge $d $inv]]
} -result {{q 1 r 2} 5 {1 2} 4}

finishTests
