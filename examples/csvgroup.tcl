# csvgroup.tcl --
#
# Groups the records of a CSV file by one of its columns: for each group
# the number of records, the sum and the mean (rounded down) of a numeric
# column, and the members' names; then a count of records per value of a
# second column.  Groups and names are listed in sorted order.
#
#   tclsh csvgroup.tcl ?file? ?groupColumn? ?countColumn?
#
# file defaults to data/people.csv beside this script, whose columns are
# name,department,city,salary; groupColumn defaults to department and
# countColumn to city.  The first line names the columns; fields hold no
# commas or quotes.

package require dict

# Ends the script on a bad argument or file: the reason and the usage line
# on stderr, and a non-zero exit status.
proc usage {reason} {
    puts stderr "csvgroup: $reason"
    puts stderr "usage: tclsh csvgroup.tcl ?file? ?groupColumn? ?countColumn?"
    exit 1
}

set here [file dirname [info script]]
set file [file join $here data people.csv]
set groupColumn department
set countColumn city
if {[llength $argv] > 3} {usage "too many arguments"}
if {[llength $argv] > 0} {set file [lindex $argv 0]}
if {[llength $argv] > 1} {set groupColumn [lindex $argv 1]}
if {[llength $argv] > 2} {set countColumn [lindex $argv 2]}

if {[catch {open $file r} chan]} {usage $chan}
set lines [split [string trim [read $chan]] \n]
close $chan

# Column name -> position, from the header line.
set columns [dict create]
set i 0
foreach name [split [lindex $lines 0] ,] {
    dict set columns [string trim $name] $i
    incr i
}
foreach needed [list name salary $groupColumn $countColumn] {
    if {![dict exists $columns $needed]} {
        usage "$file has no column \"$needed\" (columns: [dict keys $columns])"
    }
}

# groups: group -> {names {...} count n salary total}.  dict update maps
# one group's record onto the variable g for the body; dict lappend and
# dict incr create the entries on first use.
set groups [dict create]
set counts [dict create]
foreach line [lrange $lines 1 end] {
    if {[string trim $line] eq ""} {
        continue
    }
    set fields [split $line ,]
    set record [dict create]
    dict for {column position} $columns {
        dict set record $column [string trim [lindex $fields $position]]
    }
    if {![string is integer -strict [dict get $record salary]]} {
        usage "$file: the salary of [dict get $record name] is not a number:\
            \"[dict get $record salary]\""
    }
    set group [dict get $record $groupColumn]
    dict update groups $group g {
        dict lappend g names [dict get $record name]
        dict incr g count
        dict incr g salary [dict get $record salary]
    }
    dict incr counts [dict get $record $countColumn]
}

puts [format "%-12s %6s %8s %8s" $groupColumn people salary mean]
foreach group [lsort [dict keys $groups]] {
    set n [dict get $groups $group count]
    set total [dict get $groups $group salary]
    puts [format "%-12s %6d %8d %8d" $group $n $total [expr {$total / $n}]]
}
puts ""
foreach group [lsort [dict keys $groups]] {
    puts "$group: [join [lsort [dict get $groups $group names]] {, }]"
}
puts ""
puts "by $countColumn:"
foreach value [lsort [dict keys $counts]] {
    puts [format "  %-10s %d" $value [dict get $counts $value]]
}
