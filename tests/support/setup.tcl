# Common set-up of every script test file: loads our package (never the
# host's own dictionary command), the inspection helper and tcltest, and
# makes the process exit non-zero when any test of the file failed.
#
# Environment: TCLLIBPATH names the build directory holding pkgIndex.tcl;
# DICTTEST_LIB is the path of the inspection helper library.

package require tcltest 2.2
namespace import -force ::tcltest::*

if {[package require dict] ne "8.5.3"} {
    error "package dict 8.5.3 expected"
}
if {![string match *libdict8.5.3* [info loaded]]} {
    error "dict command is not ours: [info loaded]"
}
source [file join [file dirname [info script]] helpers.tcl]

if {[info exists ::env(DICTTEST_LIB)]} {
    load $::env(DICTTEST_LIB) Dicttest
}

tcltest::configure -verbose {body error}
if {[llength $argv]} {
    tcltest::configure {*}$argv
}

proc tcltest::cleanupTestsHook {} {
    variable numTests
    if {$numTests(Failed) > 0} {
        set ::dictTestFailures $numTests(Failed)
    }
}

# Call at the end of a test file instead of tcltest::cleanupTests.
proc finishTests {} {
    tcltest::cleanupTests
    if {[info exists ::dictTestFailures]} {
        exit 1
    }
    exit 0
}
