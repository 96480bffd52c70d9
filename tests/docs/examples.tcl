# Runs the examples of a manual page (the blocks between .CS and .CE) in an
# interpreter that has required our package, one block after the other in
# the same interpreter.  A comment line "# -> text" (written \(-> in the
# page) asserts the result of the command before it; "# -> error: text"
# asserts that it failed with that message.  Other lines are run as they
# are.  Prints one line per failed assertion and a summary; exits 1 if any
# assertion failed or any command failed unexpectedly.
#
#   tclsh examples.tcl page.n
#
# The package must be the version that DICT_VERSION names (the build's).

proc unescape {line} {
    string map [list \\e \\ \\- - \\& "" \\fB "" \\fI "" \\fR "" \\fP "" \
        \\(-> -> \\(dq \" \\(lq \" \\(rq \"] $line
}

# The example blocks of the page, each a list of lines.
proc blocks {file} {
    set chan [open $file r]
    set lines [split [read $chan] \n]
    close $chan
    set result {}
    set inBlock 0
    foreach line $lines {
        if {$line eq ".CS"} {
            set inBlock 1
            set block {}
        } elseif {$line eq ".CE"} {
            set inBlock 0
            lappend result $block
        } elseif {$inBlock} {
            lappend block [unescape $line]
        }
    }
    return $result
}

set page [lindex $argv 0]
set checked 0
set failures 0
set worker [interp create]
if {[$worker eval {package require dict}] ne $env(DICT_VERSION)} {
    puts "the example interpreter did not get dict $env(DICT_VERSION)"
    exit 1
}

# An error is expected only where an assertion says so: a failing command
# not followed by "# -> error: ..." counts as a failure.
proc unexpected {blockNo command result} {
    incr ::failures
    puts "FAIL block $blockNo: unexpected error \"$result\" in: [string trim $command]"
}

set blockNo 0
foreach block [blocks $page] {
    incr blockNo
    set command ""
    set last ""
    set lastCode 0
    set lastResult ""
    set pendingError 0
    foreach line $block {
        if {$command eq "" && [regexp {^# -> (error: )?(.*)$} $line -> isError expected]} {
            incr checked
            set wantCode [expr {$isError ne "" ? 1 : 0}]
            if {$lastCode != $wantCode || $lastResult ne $expected} {
                incr failures
                puts "FAIL block $blockNo: [string trim $last]"
                puts "     expected [expr {$wantCode ? {error} : {result}}] \"$expected\""
                puts "     got      [expr {$lastCode ? {error} : {result}}] \"$lastResult\""
            }
            set pendingError 0
            continue
        }
        append command $line \n
        if {![info complete $command]} {
            continue
        }
        set trimmed [string trim $command]
        set command ""
        if {$trimmed eq "" || [string index $trimmed 0] eq "#"} {
            continue
        }
        if {$pendingError} {
            unexpected $blockNo $last $lastResult
        }
        set lastCode [catch {$worker eval $trimmed} lastResult]
        set last $trimmed
        set pendingError [expr {$lastCode != 0}]
    }
    if {$command ne ""} {
        incr failures
        puts "FAIL block $blockNo: incomplete command at the end: $command"
    }
    if {$pendingError} {
        unexpected $blockNo $last $lastResult
    }
}
puts "[file tail $page]: $blockNo example blocks, $checked results checked, $failures failed"
exit [expr {$failures > 0 || $checked == 0}]
