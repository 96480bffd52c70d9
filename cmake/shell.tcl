# shell.tcl --
#
# Startup script of the `shell` build target: requires package dict (from
# the build directory that TCLLIBPATH names) and then reads commands from
# standard input like an interactive tclsh.  A command that spans lines is
# run once it is complete; its result, or the error trace, is printed.
# Prompts appear only when standard input is a terminal.  End with `exit`
# or end of file.  Works on Tcl 8.4 and later.

if {[catch {package require dict} version]} {
    puts stderr "shell: $version"
    exit 1
}
namespace eval ::dictshell {
    # A terminal on standard input: tclsh's own interactive mode.
    variable tty [expr {![catch {fconfigure stdin -mode}]}]
}
set tcl_interactive $::dictshell::tty
if {$tcl_interactive && [file readable ~/.tclshrc]} {
    catch {uplevel #0 [list source ~/.tclshrc]}
}

# Prints the prompt: tcl_prompt1 / tcl_prompt2 when the user set them,
# else "% " and "> " as tclsh does.
proc ::dictshell::prompt {continuation} {
    set var [expr {$continuation ? "::tcl_prompt2" : "::tcl_prompt1"}]
    if {[info exists $var]} {
        if {![catch {uplevel #0 [set $var]}]} {
            flush stdout
            return
        }
    }
    puts -nonewline [expr {$continuation ? "> " : "% "}]
    flush stdout
}

# The read-eval-print loop.
proc ::dictshell::run {} {
    variable tty
    if {$tty} {
        puts "dict [package provide dict] loaded; \"exit\" or end of file leaves"
    }
    set buffer ""
    while 1 {
        if {$tty} {
            prompt [expr {$buffer ne ""}]
        }
        if {[gets stdin line] < 0} {
            if {$tty} {puts ""}
            break
        }
        append buffer $line \n
        if {![info complete $buffer]} {
            continue
        }
        set command $buffer
        set buffer ""
        if {[string trim $command] eq ""} {
            continue
        }
        set code [catch {uplevel #0 $command} result]
        if {$code == 1} {
            puts stderr $::errorInfo
        } elseif {$result ne ""} {
            puts $result
        }
    }
}

::dictshell::run
exit 0
