# config.tcl --
#
# Layered configuration: built-in defaults, then a settings file, then
# overrides from the command line, each layer replacing single settings of
# the one below.  Settings live in a nested dictionary, section -> key ->
# value, and are named by key paths such as server.port.
#
#   tclsh config.tcl ?file? ?section.key=value ...?
#
# file defaults to data/app.conf beside this script.  Prints every setting
# with the layer it came from, the server's URL, and any warnings.
# Written for Tcl 8.4 and later (no {*}).

package require dict

set defaults {
    server {host localhost port 8080 workers 4}
    log    {level info file app.log}
    cache  {enabled yes size 64}
}

# Stores value at the key path (a list) in the dictionary held in varName.
proc setPath {varName path value} {
    upvar 1 $varName d
    eval [list dict set d] $path [list $value]
}

# Whether the dictionary has an entry at the key path.
proc hasPath {d path} {
    eval [list dict exists $d] $path
}

# Reads "section.key = value" lines into a nested dictionary.  Blank lines
# and lines starting with # are skipped; settings that the dictionary known
# has no entry for, and lines of any other form, become warnings.
proc readSettings {file known} {
    set settings [dict create]
    set where [file tail $file]
    set chan [open $file r]
    set lineNo 0
    while {[gets $chan line] >= 0} {
        incr lineNo
        set line [string trim $line]
        if {$line eq "" || [string index $line 0] eq "#"} {
            continue
        }
        if {![regexp {^([^=\s]+)\s*=\s*(.*)$} $line -> name value]} {
            lappend ::warnings "$where:$lineNo: not a setting: $line"
            continue
        }
        set path [split $name .]
        if {![hasPath $known $path]} {
            lappend ::warnings "$where:$lineNo: unknown setting $name, ignored"
            continue
        }
        setPath settings $path $value
    }
    close $chan
    return $settings
}

# Ends the script on a bad argument: the reason and the usage line on
# stderr, and a non-zero exit status.
proc usage {reason} {
    puts stderr "config: $reason"
    puts stderr "usage: tclsh config.tcl ?file? ?section.key=value ...?"
    exit 1
}

set here [file dirname [info script]]
set file [file join $here data app.conf]
if {[llength $argv] > 0} {
    set file [lindex $argv 0]
}
if {![file readable $file] || [file isdirectory $file]} {
    usage "cannot read the settings file \"$file\""
}
set warnings {}

# Layer 1: the defaults, and where each setting came from.
set config $defaults
set origin [dict create]
dict for {section keys} $defaults {
    foreach key [dict keys $keys] {
        dict set origin $section $key default
    }
}

# Layer 2: the file, merged into the defaults section by section.
set fromFile [readSettings $file $defaults]
dict for {section keys} $fromFile {
    dict set config $section [dict merge [dict get $config $section] $keys]
    foreach key [dict keys $keys] {
        dict set origin $section $key [file tail $file]
    }
}

# Layer 3: section.key=value words, stored straight at their key paths.
foreach arg [lrange $argv 1 end] {
    if {![regexp {^([^=]+)=(.*)$} $arg -> name value]} {
        lappend warnings "command line: not a setting: $arg"
        continue
    }
    set path [split $name .]
    if {![hasPath $defaults $path]} {
        lappend warnings "command line: unknown setting $name, ignored"
        continue
    }
    setPath config $path $value
    setPath origin $path "command line"
}

# A derived value: the server section's keys become variables for a moment.
dict with config server {
    set url "http://$host:$port/"
}

puts [format "%-16s %-24s %s" setting value from]
foreach section [lsort [dict keys $config]] {
    foreach key [lsort [dict keys [dict get $config $section]]] {
        puts [format "%-16s %-24s %s" $section.$key \
            [dict get $config $section $key] [dict get $origin $section $key]]
    }
}
puts "url: $url"
if {[llength $warnings]} {
    puts "warnings:"
    foreach w $warnings {
        puts "  $w"
    }
}
