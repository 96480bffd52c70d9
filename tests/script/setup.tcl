# Common set-up of every script test file: loads our package (never the
# host's own dictionary command), the inspection helper and tcltest, and
# makes the process exit non-zero when any test of the file failed.
#
# Everything here, and in every test file, runs on Tcl 8.4 as well as on
# later hosts: no {*}, lassign, apply, in/ni, try, lrepeat or lsort -stride
# outside tests that carry the constraint tcl85.
#
# Environment (tests/harness/run.sh sets it from the build tree and the
# host): TCLLIBPATH names the build directory holding pkgIndex.tcl;
# DICT_VERSION the version the build gives the package, DICT_LIBRARY the
# library that package require must load; DICTTEST_LIB is the path of the inspection helper library;
# DICT_HOST_TCL and DICT_HOST_WORDSIZE, when set, what the host's entry
# says of it, which the interpreter must bear out.

package require tcltest 2.2
namespace import -force ::tcltest::*

set dictVersion $::env(DICT_VERSION)
if {[package require dict] ne $dictVersion} {
    error "package dict $dictVersion expected"
}
set dictLibraryPath [file normalize $::env(DICT_LIBRARY)]
set dictLoaded {}
foreach entry [info loaded] {
    if {[lindex $entry 1] eq "Dict"} {
        lappend dictLoaded [file normalize [lindex $entry 0]]
    }
}
if {$dictLoaded ne [list $dictLibraryPath]} {
    error "package dict did not load $dictLibraryPath, but: $dictLoaded"
}
unset entry dictLoaded
foreach {var fact} {DICT_HOST_TCL {info tclversion} DICT_HOST_WORDSIZE {set tcl_platform(wordSize)}} {
    if {[info exists ::env($var)] && [eval $fact] ne $::env($var)} {
        error "the host is not what its entry says: $var is $::env($var), but \[$fact\] is [eval $fact]"
    }
}
source [file join [file dirname [info script]] helpers.tcl]

if {[info exists ::env(DICTTEST_LIB)]} {
    load $::env(DICTTEST_LIB) Dicttest
}

# Host constraints: the only reasons for which a test may be skipped.  A
# test that by nature needs a later host or another word size names one of
# these; a test skipped for any other constraint fails its file.
#   tcl85      an 8.5 or later host (a built-in dictionary of its own,
#              return -options, info frame, {*} in the test itself,
#              integers of any size)
#   tcl84      an 8.4 host (integers of 64 bits at most: a number beyond
#              reads as its 64-bit wrap)
#   wordSize8  `long` is 64 bits wide
#   wordSize4, long32  `long` is 32 bits wide (the i386 hosts)
proc hostConstraint {name value} {
    testConstraint $name $value
    set ::hostConstraints($name) $value
}
hostConstraint tcl85 [package vsatisfies [package provide Tcl] 8.5]
hostConstraint tcl84 [expr {![testConstraint tcl85]}]
hostConstraint wordSize8 [expr {$tcl_platform(wordSize) == 8}]
hostConstraint wordSize4 [expr {$tcl_platform(wordSize) == 4}]
hostConstraint long32 [expr {$tcl_platform(wordSize) == 4}]

tcltest::configure -verbose {body error}
# The files that tests make (makeFile, makeDirectory) go to a directory of
# this run's own below TMPDIR, not to the working directory, which the rows
# of every host share while they run at once.  finishTests removes it.
set dictScratchDir [file join [expr {[info exists env(TMPDIR)] ? $env(TMPDIR) : "/tmp"}] \
                        dicttest-[pid]]
file mkdir $dictScratchDir
tcltest::configure -tmpdir $dictScratchDir
if {[llength $argv]} {
    eval [linsert $argv 0 tcltest::configure]
}

# Counts failures, and skips for anything but a host constraint that does
# not hold here.  Prints one line "dicttest-skips: NAME=COUNT ..." and, when
# DICT_SKIPS_DIR is set (tests/harness/run.sh sets it), writes the counts of
# the file into FILE.skips there, "total passed skipped failed NAME=COUNT
# ...", which tests/run-all.sh adds up per host, and the host's byte order
# into byteOrder.
proc tcltest::cleanupTestsHook {} {
    variable numTests
    variable skippedBecause
    set line {}
    foreach name [lsort [array names skippedBecause]] {
        lappend line $name=$skippedBecause($name)
        if {![info exists ::hostConstraints($name)]} {
            puts "skipped for a constraint that is no host constraint: $name"
            set ::dictTestFailures 1
        }
    }
    puts "dicttest-skips: [join $line]"
    if {[info exists ::env(DICT_SKIPS_DIR)]} {
        file mkdir $::env(DICT_SKIPS_DIR)
        set f [open [file join $::env(DICT_SKIPS_DIR) [file rootname [file tail $::argv0]].skips] w]
        puts $f [concat $numTests(Total) $numTests(Passed) $numTests(Skipped) $numTests(Failed) $line]
        close $f
        set f [open [file join $::env(DICT_SKIPS_DIR) byteOrder] w]
        puts $f $::tcl_platform(byteOrder)
        close $f
    }
    if {$numTests(Failed) > 0} {
        set ::dictTestFailures $numTests(Failed)
    }
}

# Call at the end of a test file instead of tcltest::cleanupTests.
proc finishTests {} {
    tcltest::cleanupTests
    file delete -force $::dictScratchDir
    if {[info exists ::dictTestFailures]} {
        exit 1
    }
    exit 0
}
