# run.tcl --
#
#	Runs every benchmark of bench/ against an already built tree and
#	writes the report.  Called by run.sh:
#
#	    tclsh run.tcl BUILDDIR RESULTS.md ?--smoke? ?--flood?
#
#	Steps, timings first and on a quiet machine, instruction counts (which
#	load does not disturb) last and in parallel:
#	  1. C interface, time      dictbench (Google Benchmark)
#	  2. script level, time     script.tcl, on each host
#	  3. colliding keys, time   flood.tcl, on each host
#	  4. memory per entry       memory.tcl, one process per container
#	  5. C interface, counts    dictbench --op ... under callgrind, on
#	                            each host
#	  6. script level, counts   script.tcl --count ... under callgrind, on
#	                            each host
#	  7. the report             tables and goals, to stdout and RESULTS.md
#
#	The hosts: this tclsh, and the Tcl 8.4 tclsh named by
#	DICT_BENCH_TCLSH84 (run.sh builds it).  Without one, DICT_BENCH_NO84
#	says why, and the report says that the 8.4 columns were skipped and
#	why.  The C interface is counted on every host (dictbench opens the
#	host's library named by DICTBENCH_TCL); its timings and memory are
#	measured on this tclsh only.
#
#	--smoke runs every program on tiny sizes, only to show that they
#	work; its figures mean nothing.  --flood runs step 3 alone and writes
#	only its section (on tiny sizes with --smoke).
#
#	This file does not use the dict command: it runs in a plain tclsh.

lassign $argv buildDir resultsFile
set smoke [expr {"--smoke" in [lrange $argv 2 end]}]
set floodOnly [expr {"--flood" in [lrange $argv 2 end]}]
set here [file dirname [file normalize [info script]]]
set buildDir [file normalize $buildDir]
set work [file join $buildDir bench-out]
file delete -force $work
file mkdir $work

set dictbench [file join $buildDir bench dictbench]
set floorLib [file join $buildDir bench libbenchfloor.so]
set env(TCLLIBPATH) $buildDir
set env(DICT_LIBRARY) [lindex [glob [file join $buildDir libdict*.so]] 0]
set tclsh [info nameofexecutable]

# Hosts of the script level, this one first; hostName(host) for the report.
set mainHost [info tclversion]
set hosts [list $mainHost]
set hostTclsh($mainHost) $tclsh
set hostName($mainHost) "Tcl [info patchlevel]"
# hostLib(host): the shared library dictbench opens; "" for the one it was
# built with.
set hostLib($mainHost) ""
set skip84 ""
if {[info exists env(DICT_BENCH_TCLSH84)] && $env(DICT_BENCH_TCLSH84) ne ""} {
    set hostTclsh(8.4) $env(DICT_BENCH_TCLSH84)
    set hostName(8.4) "Tcl [exec $hostTclsh(8.4) << {puts [info patchlevel]}]"
    set hostLib(8.4) [file join [file dirname [file dirname $hostTclsh(8.4)]] lib libtcl8.4.so]
    lappend hosts 8.4
} elseif {[info exists env(DICT_BENCH_NO84)] && $env(DICT_BENCH_NO84) ne ""} {
    set skip84 $env(DICT_BENCH_NO84)
} else {
    set skip84 "no Tcl 8.4 host given (DICT_BENCH_TCLSH84 unset)"
}
if {$skip84 ne ""} {
    puts "Tcl 8.4 columns skipped: $skip84"
}
set jobs [expr {[catch {exec nproc} np] ? 2 : $np}]
set haveValgrind [expr {![catch {exec valgrind --version}]}]

if {$smoke} {
    set cSizes {10}
    set cMinTime 0.01
    set cReps 2
    set scriptSizes {1000 2000}
    set scriptTargetMs 1
    set scriptPasses 1
    set memSizes {1000}
    set cgSizes {10}
    set cgScale 0.01
    set floodSizes {100 200}
    set floodRounds 1
} else {
    set cSizes {10 1000 100000}
    set cMinTime 0.05
    set cReps 5
    set scriptSizes {10 1000 100000 1000000}
    set scriptTargetMs 5
    set scriptPasses 2
    set memSizes {100000 1000000}
    set cgSizes {10 1000}
    set cgScale 1.0
    set floodSizes {1000 2000 4000 8000}
    set floodRounds 5
}

proc step {text} {
    puts "== $text ([clock format [clock seconds] -format %H:%M:%S])"
}

# Run a list of commands, at most $jobs at a time; returns their outputs
# (stdout, and stderr on failure) in order.  A failing command stops the
# whole run.
proc runParallel {commands} {
    global jobs pending outputs
    set outputs {}
    array unset pending
    set next 0
    set total [llength $commands]
    set running 0
    set done 0
    array set result {}
    while {$done < $total} {
        while {$running < $jobs && $next < $total} {
            set cmd [lindex $commands $next]
            set chan [open |[concat $cmd 2>@1] r]
            fconfigure $chan -blocking 0
            set pending($chan) [list $next ""]
            fileevent $chan readable [list collectOutput $chan]
            incr next
            incr running
        }
        vwait ::jobFinished
        lassign $::jobFinished index text failed
        set result($index) $text
        if {$failed} {
            error "failed: [lindex $commands $index]\n$text"
        }
        incr running -1
        incr done
    }
    set outputs {}
    for {set i 0} {$i < $total} {incr i} {
        lappend outputs $result($i)
    }
    return $outputs
}

proc collectOutput {chan} {
    global pending
    lassign $pending($chan) index text
    append text [read $chan]
    if {[eof $chan]} {
        fconfigure $chan -blocking 1
        set failed [catch {close $chan} message]
        if {$failed} {
            append text $message
        }
        unset pending($chan)
        set ::jobFinished [list $index $text $failed]
        return
    }
    set pending($chan) [list $index $text]
}

# ------------------------------------------------------------------
# The report's helpers.

set md {}
proc emit {{line ""}} {
    global md
    append md $line \n
}
proc fmt {x {digits 3}} {
    if {$x eq ""} {return "–"}
    if {$x >= 1000} {return [format %.0f $x]}
    if {$x >= 100} {return [format %.1f $x]}
    return [format %.${digits}g $x]
}
proc ratio {a b} {
    if {$a eq "" || $b eq "" || $b <= 0} {return ""}
    return [format %.2f [expr {double($a) / $b}]]
}
proc verdict {value limit} {
    if {$value eq ""} {return "not measured"}
    return [expr {$value <= $limit ? "met" : "**not met**"}]
}

# The report's opening: machine, hosts, date.
proc emitHeader {} {
    global jobs hosts hostName skip84 smoke here
    set cpu unknown
    catch {
        set f [open /proc/cpuinfo]
        regexp -line {^model name\s*:\s*(.*)$} [read $f] -> cpu
        close $f
    }
    set compiler [lindex [split [exec c++ --version] \n] 0]
    emit "# Benchmarks of the dict package"
    emit
    if {$smoke} {
        emit "**Smoke run: tiny sizes, figures not meaningful.**"
        emit
    }
    set names {}
    foreach host $hosts {
        lappend names $hostName($host)
    }
    emit "Machine: $jobs cores (nproc), CPU \"$cpu\", $compiler, library built\
          -O2 (RelWithDebInfo).  Hosts: [join $names { and }]; the C interface's\
          instruction counts on [expr {[llength $hosts] > 1 ? "each" : "it"}], its\
          timings and memory on $hostName([lindex $hosts 0]) only."
    if {$skip84 ne ""} {
        emit
        emit "**Tcl 8.4 columns skipped:** $skip84."
        emit
    } else {
        emit "The Tcl 8.4 host is the harness's `tcl8.4-amd64`\
              (tests/hosts/hosts.cmake), built once from its source and cached\
              under build/hosts; the same library and floor commands, built\
              against the 8.6 headers with stubs, load into it."
    }
    set commit ""
    catch {set commit ", core at commit [exec git -C [file dirname $here] log -1 --format=%h -- value command entry include]"}
    emit "Date: [clock format [clock seconds] -format {%Y-%m-%d %H:%M %Z}]$commit."
}

# ------------------------------------------------------------------
# Colliding keys (step 3), a proc of its own for --flood.
# flood(host,impl,kind,n) microseconds per fill; chain(host,kind,n) the
# table's average search distance; hashes(host,kind,n) distinct values of
# the hash computed by flood.tcl.

proc runFlood {} {
    global hosts hostTclsh hostName here floorLib work floodSizes floodRounds
    global flood chain hashes
    foreach host $hosts {
        step "colliding keys against ordinary keys, $hostName($host)"
        set out [file join $work flood.$host.out]
        exec $hostTclsh($host) [file join $here flood.tcl] $floorLib $out \
            $floodSizes $floodRounds >@stdout 2>@stderr
        set f [open $out]
        foreach line [split [read $f] \n] {
            switch -- [lindex $line 0] {
                flood {
                    lassign $line - impl kind n us
                    set flood($host,$impl,$kind,$n) $us
                }
                chain {
                    lassign $line - kind n distance
                    set chain($host,$kind,$n) $distance
                }
                hash {
                    lassign $line - kind n count
                    set hashes($host,$kind,$n) $count
                }
            }
        }
        close $f
    }
}

# The section of the report; returns the figures of the largest size on
# the first host for the goals table.
proc emitFlood {} {
    global hosts hostName floodSizes flood chain hashes
    set small [lindex $floodSizes 0]
    set large [lindex $floodSizes end]
    set doublings [expr {log(double($large) / $small) / log(2)}]
    emit "## Keys that collide in the hash table"
    emit
    emit "Time to fill an empty container with n keys that all have one hash\
          value (strings of the blocks \"aJ\" and \"bA\", which the host's\
          string hash h = 9h + c maps alike), against n ordinary keys of the\
          same length (\"k\" and a zero-padded number), in the same run:\
          `dict set d \$k 1`, `set a(\$k) 1` in an array, and `floor::put` into\
          the raw object-keyed table.  The fastest of a few rounds, in\
          milliseconds per fill.  \"per doubling\": the growth of the time\
          when n doubles, on average from n=$small to n=$large (2 is linear,\
          4 quadratic).  `sh bench/run.sh --flood` measures this alone."
    emit
    emit "| host | n | dict colliding | dict ordinary | ratio | array colliding | array ordinary | ratio | raw colliding | raw ordinary | ratio |"
    emit "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
    foreach host $hosts {
        foreach n $floodSizes {
            set row "| $hostName($host) | $n |"
            foreach impl {dict array raw} {
                set c [expr {$flood($host,$impl,colliding,$n) / 1000.0}]
                set o [expr {$flood($host,$impl,ordinary,$n) / 1000.0}]
                append row " [fmt $c] | [fmt $o] | [format %.0f [expr {$c / $o}]] |"
            }
            emit $row
        }
        if {$doublings > 0} {
            set row "| $hostName($host) | per doubling |"
            foreach impl {dict array raw} {
                foreach kind {colliding ordinary} {
                    set g [expr {pow(double($flood($host,$impl,$kind,$large)) /
                                     $flood($host,$impl,$kind,$small), 1.0 / $doublings)}]
                    append row " [format %.1f $g] |"
                }
                append row " |"
            }
            emit $row
        }
    }
    emit
    emit "That the keys collide is checked, not assumed: the hash of every key\
          computed by flood.tcl, and the average search distance that\
          `dict info` reports for the filled dictionary ((n + 1) / 2 when all\
          n entries are in one chain):"
    emit
    emit "| host | n | hash values, colliding | ordinary | search distance, colliding | ordinary |"
    emit "|---|---:|---:|---:|---:|---:|"
    foreach host $hosts {
        foreach n $floodSizes {
            emit "| $hostName($host) | $n | $hashes($host,colliding,$n) |\
                  $hashes($host,ordinary,$n) | $chain($host,colliding,$n) |\
                  $chain($host,ordinary,$n) |"
        }
    }
    emit
    set host [lindex $hosts 0]
    return [list $large [expr {$flood($host,dict,colliding,$large) / 1000.0}] \
                [expr {$flood($host,dict,ordinary,$large) / 1000.0}]]
}

# Write the report to the results file and show it.
proc writeReport {} {
    global md resultsFile
    set f [open $resultsFile w]
    puts -nonewline $f $md
    close $f
    puts ""
    puts $md
    puts "written to $resultsFile"
}

if {$floodOnly} {
    runFlood
    emitHeader
    emit
    emitFlood
    writeReport
    exit 0
}

# ------------------------------------------------------------------
# 1. C interface, time.

step "C interface, time (Google Benchmark)"
set env(DICTBENCH_SIZES) $cSizes
set csv [file join $work cbench.csv]
# Repetitions in random order, the fastest of each counting: the speed of
# a core on a shared machine changes for seconds at a time.
exec $dictbench --benchmark_min_time=$cMinTime --benchmark_repetitions=$cReps \
    --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_out=$csv \
    --benchmark_out_format=csv >@stdout 2>@stderr
unset env(DICTBENCH_SIZES)

# cTime(op,impl,n) = ns per iteration
set f [open $csv]
set inTable 0
foreach line [split [read $f] \n] {
    if {[string match name,* $line]} {set inTable 1; continue}
    if {!$inTable || $line eq ""} continue
    set fields [split $line ,]
    set name [string trim [lindex $fields 0] \"]
    if {![regsub {_min$} $name {} name]} continue
    lassign [split $name /] op impl n
    set t [lindex $fields 3]
    switch -- [lindex $fields 4] {
        us {set t [expr {$t * 1e3}]}
        ms {set t [expr {$t * 1e6}]}
    }
    set cTime($op,$impl,$n) $t
}
close $f

set ops {}
foreach line [split [string trim [exec $dictbench --list]] \n] {
    lassign $line op flag
    lappend ops $op
    set perEntryOp($op) [expr {$flag eq "entry"}]
}

# ------------------------------------------------------------------
# 2. Script level, time: sTime(host,op,impl,n).  The hosts take turns over
# scriptPasses processes each and the fastest pass counts: a process can
# run slow for tens of seconds on a shared machine, all of its
# measurements alike.

set scriptOps {}
for {set pass 1} {$pass <= $scriptPasses} {incr pass} {
    foreach host $hosts {
        step "script level, time, $hostName($host), pass $pass of $scriptPasses"
        set scriptOut [file join $work script.$host.$pass.out]
        exec $hostTclsh($host) [file join $here script.tcl] $floorLib $scriptOut \
            $scriptSizes $scriptTargetMs >@stdout 2>@stderr
        set f [open $scriptOut]
        foreach line [split [read $f] \n] {
            if {[lindex $line 0] ne "script"} continue
            lassign $line - op impl n us
            if {![info exists sTime($host,$op,$impl,$n)] || $us < $sTime($host,$op,$impl,$n)} {
                set sTime($host,$op,$impl,$n) $us
            }
            if {$op ni $scriptOps} {lappend scriptOps $op}
            if {![info exists scriptImpls($op)] || $impl ni $scriptImpls($op)} {
                lappend scriptImpls($op) $impl
            }
        }
        close $f
    }
}

# ------------------------------------------------------------------
# 3. Colliding keys.

runFlood

# ------------------------------------------------------------------
# 4. Memory.

step "memory per entry"
set memKinds {dict raw array keyl list}
if {[catch {exec $tclsh << {package require Tclx}}]} {
    set memKinds {dict raw array list}
}
foreach n $memSizes {
    foreach kind $memKinds {
        set line [exec $tclsh [file join $here memory.tcl] $floorLib $kind $n]
        lassign $line - - - bytes
        set mem($kind,$n) $bytes
        puts "  $kind $n: $bytes bytes per entry"
    }
}

# ------------------------------------------------------------------
# 5. and 6. Instruction counts.

proc callgrindTotal {file} {
    set f [open $file]
    set data [read $f]
    close $f
    set total ""
    if {![regexp -line {^totals:\s+(\d+)} $data -> total]} {
        regexp -line {^summary:\s+(\d+)} $data -> total
    }
    if {$total eq ""} {error "no total in $file"}
    return $total
}

set cgC {}
set cgScript {}
if {$haveValgrind} {
    step "C interface, instruction counts (callgrind, $jobs jobs, [llength $hosts] hosts)"
    set commands {}
    set keys {}
    set cgOps [expr {$smoke ? {put.existing iterate first+done convert stringform} : $ops}]
    foreach host $hosts {
        foreach op $cgOps {
            foreach n $cgSizes {
                set iters [expr {$perEntryOp($op) ? max(3, int(100000 / $n)) : 50000}]
                set iters [expr {max(3, int($iters * $cgScale))}]
                foreach impl {dict floor base} {
                    set out [file join $work cg.c$host.[string map {+ _} $op].$impl.$n]
                    lappend commands [list env DICTBENCH_TCL=$hostLib($host) \
                        valgrind --tool=callgrind \
                        --toggle-collect=DictBenchMeasured --callgrind-out-file=$out \
                        $dictbench --op $op --impl $impl --n $n --iters $iters]
                    lappend keys [list $host $op $impl $n $iters $out]
                }
            }
        }
    }
    runParallel $commands
    # cInstr(host,op,impl,n): instructions per iteration.
    foreach k $keys {
        lassign $k host op impl n iters out
        set cInstr($host,$op,$impl,$n) [expr {[callgrindTotal $out] / double($iters)}]
    }

    step "script level, instruction counts (callgrind, $jobs jobs, [llength $hosts] hosts)"
    set countOps {
        get     {dict floor floor+sub bare}
        exists  {dict floor bare}
        set     {dict floor floor+put bare}
        incr    {dict floor bare}
        lappend {dict floor bare}
        append  {dict floor bare}
        update  {dict floor bare}
    }
    if {$smoke} {
        set countOps {get {dict floor floor+sub bare} set {dict floor floor+put bare}}
    }
    set countN [expr {$smoke ? 10 : 1000}]
    set countReps [expr {$smoke ? 2 : 20}]
    # The growth of the changing loops, in instructions: at the largest size
    # over its whole key sample, once.
    set growthN [lindex $scriptSizes end]
    set growthOps {set incr lappend append get}
    set commands {}
    set keys {}
    set runs {}
    foreach {op impls} $countOps {
        foreach impl $impls {
            lappend runs [list $op $impl $countN $countReps]
        }
    }
    foreach op $growthOps {
        foreach impl {dict bare} {
            lappend runs [list $op $impl $growthN 1]
        }
    }
    # sInstrN(host,op,impl,n), and sInstr(host,op,impl) at countN.
    foreach host $hosts {
        foreach run $runs {
            lassign $run op impl n reps
            set out [file join $work cg.s$host.$op.[string map {+ _} $impl].$n]
            set cnt $out.count
            lappend commands [list valgrind --tool=callgrind --instr-atstart=no \
                --callgrind-out-file=$out $hostTclsh($host) \
                [file join $here script.tcl] $floorLib $cnt --count $op $impl $n $reps]
            lappend keys [list $host $op $impl $n $out $cnt]
        }
    }
    runParallel $commands
    foreach k $keys {
        lassign $k host op impl n out cnt
        set f [open $cnt]
        set numOps [lindex [read $f] 4]
        close $f
        set sInstrN($host,$op,$impl,$n) [expr {[callgrindTotal $out] / double($numOps)}]
    }
    foreach k $keys {
        lassign $k host op impl n
        if {$impl ne "bare"} {
            set sInstrN($host,$op,$impl,$n) \
                [expr {$sInstrN($host,$op,$impl,$n) - $sInstrN($host,$op,bare,$n)}]
        }
        if {$n == $countN} {
            set sInstr($host,$op,$impl) $sInstrN($host,$op,$impl,$n)
        }
    }
} else {
    puts "valgrind not found: no instruction counts"
}

# ------------------------------------------------------------------
# 7. Report.

step "report"
emitHeader
emit "Generated by `sh bench/run.sh`; the numbers vary a few per cent between\
      runs on a shared machine (instruction counts do not)."
emit

# Goals first; their rows are filled in as the tables are made.  Every
# goal is judged in instructions (callgrind), which repeat exactly from run
# to run, even on a shared machine; times move by a few per cent and more
# with the machine's load, so they stand beside the goals as figures
# ("reported"), without a verdict.
set goals {}
proc goal {text measured limit} {
    global goals
    lappend goals [list $text $measured $limit [verdict $measured $limit]]
}
proc reported {text measured} {
    global goals
    lappend goals [list $text $measured – reported]
}

# C: instruction counts.
set cSection {}
proc cemit {{line ""}} {
    global cSection
    append cSection $line \n
}
# The C interface's goals: the limit of each ratio, and which operations
# it covers (the rest of the entry points share the first row).
set cGoals {
    entry   1.10 {C entry points within 1.10x of the raw table}
    iterate 1.4  {iteration within 1.4x of the raw table, per entry}
    first+done 1.6 {Tcl_DictObjFirst + Tcl_DictObjDone within 1.6x of the raw table}
    convert 1.2  {conversion within 1.2x of list parse plus inserts}
    stringform 1.1 {string form within 1.1x of the host's list string}
}
if {[array size cInstr]} {
    cemit "## C interface: instructions per operation (callgrind)"
    cemit
    cemit "Each operation runs N iterations inside one function of a driver\
           (`dictbench --op OP --impl IMPL`), and callgrind counts only inside\
           it (`--toggle-collect=DictBenchMeasured`).  The loop and call alone\
           (\"base\"; for conversion also the making and freeing of the fresh\
           string) is taken off both sides.  \"floor\" is the raw object-keyed\
           Tcl_HashTable with the same keys, values and reference counting;\
           the package is called through its stub table, the host through its\
           own (the same driver opens each host's library).  Rows marked\
           \"per entry\" cover all n entries and are divided by n."
    cemit
    set header "| operation | n |"
    set rule "|---|---:|"
    foreach host $hosts {
        append header " dict, $hostName($host) | floor | dict − floor | ratio |"
        append rule "---:|---:|---:|---:|"
    }
    cemit $header
    cemit $rule
    foreach op $cgOps {
        foreach n $cgSizes {
            set label [expr {$perEntryOp($op) ? "$op (per entry)" : $op}]
            set row "| $label | $n |"
            foreach host $hosts {
                set base $cInstr($host,$op,base,$n)
                set d [expr {$cInstr($host,$op,dict,$n) - $base}]
                set fl [expr {$cInstr($host,$op,floor,$n) - $base}]
                if {$perEntryOp($op)} {
                    set d [expr {$d / $n}]
                    set fl [expr {$fl / $n}]
                }
                set r [ratio $d $fl]
                if {$fl < 1} {set r "n/a"}
                set cRatio($host,$op,$n) $r
                append row " [fmt $d 4] | [fmt $fl 4] | [fmt [expr {$d - $fl}] 3] | $r |"
            }
            cemit $row
        }
    }
    cemit
    cemit "\"n/a\": the floor is no work at all (reading `numEntries`); the\
           difference is the whole cost of the call."
    cemit
    # The worst ratio of each operation over the sizes, "n/a" if any is.
    foreach host $hosts {
        foreach op $cgOps {
            set w 0
            set where ""
            foreach n $cgSizes {
                set r $cRatio($host,$op,$n)
                if {$r eq "n/a" || $w eq "n/a"} {
                    set w "n/a"
                } elseif {$r > $w} {
                    set w $r
                    set where "n=$n"
                }
            }
            set cWorst($host,$op) [list $w $where]
        }
    }
    foreach host $hosts {
        foreach {which limit text} $cGoals {
            if {$which ne "entry"} {
                if {$which ni $cgOps} continue
                lassign $cWorst($host,$which) w where
                goal "$text, $hostName($host) (instructions, worst: $where)" $w $limit
                continue
            }
            # Every other entry point, the worst of them named.
            set worst 0
            set worstOp ""
            set failing {}
            set passing {}
            foreach op $cgOps {
                if {$op in {iterate first+done convert stringform}} continue
                lassign $cWorst($host,$op) w where
                if {$w eq "n/a" || $w > $limit} {
                    lappend failing "$op $w"
                } else {
                    lappend passing $op
                }
                if {$w ne "n/a" && $w > $worst} {
                    set worst $w
                    set worstOp "$op, $where"
                }
            }
            goal "$text, $hostName($host) (instructions, worst n; worst: $worstOp)" $worst $limit
            if {[llength $failing]} {
                set v "**not met** for [join $failing {, }]"
                if {[llength $passing]} {append v "; met for [join $passing {, }]"}
                set goals [lreplace $goals end end [lreplace [lindex $goals end] 3 3 $v]]
            }
        }
    }
} else {
    foreach {which limit text} $cGoals {
        goal "$text (instructions)" "" $limit
    }
}
if {$skip84 ne ""} {
    lappend goals [list "the C interface's instruction counts on Tcl 8.4" "–" "–" "skipped: $skip84"]
}

# C: time.
cemit "## C interface: time per operation (Google Benchmark)"
cemit
cemit "CPU time in ns per operation (per entry for the \"per entry\" rows), the\
       package through its stub table against the raw table; the fastest of\
       $cReps repetitions run in random order; the loop is not taken off."
cemit
set header "| operation |"
set rule "|---|"
foreach n $cSizes {
    append header " dict n=$n | floor | ratio |"
    append rule "---:|---:|---:|"
}
cemit $header
cemit $rule
foreach op $ops {
    set row "| $op[expr {$perEntryOp($op) ? " (per entry)" : ""}] |"
    foreach n $cSizes {
        set d ""
        set fl ""
        if {[info exists cTime($op,dict,$n)]} {
            set d $cTime($op,dict,$n)
            set fl $cTime($op,floor,$n)
            if {$perEntryOp($op)} {
                set d [expr {$d / $n}]
                set fl [expr {$fl / $n}]
            }
        }
        append row " [fmt $d] | [fmt $fl] | [ratio $d $fl] |"
    }
    cemit $row
}
cemit

# Script level: time, a table for each host.
set sSection {}
proc semit {{line ""}} {
    global sSection
    append sSection $line \n
}
proc timeOf {host op impl n} {
    global sTime
    if {[info exists sTime($host,$op,$impl,$n)]} {
        return $sTime($host,$op,$impl,$n)
    }
    return ""
}
foreach host $hosts {
    semit "## Script level: microseconds per operation, $hostName($host)"
    semit
    if {$host eq $mainHost} {
        semit "Each body runs in a compiled proc, over a sample of the keys (up to\
               100000 fresh string objects spread over the whole collection), under\
               `time`; the bare loop is taken off.  The implementations of an\
               operation take turns over 15 rounds of about ${scriptTargetMs} ms and\
               the fastest round of each counts; all of it runs in\
               [expr {$scriptPasses == 1 ? "one process" : "$scriptPasses processes"}]\
               per host, the hosts taking turns, and the fastest pass counts.  \"floor\": the\
               C command of bench/floor.cpp (`floor::get d k`: the raw lookup in a\
               pre-built table; `floor::set var k v`: the variable round trip\
               Tcl_ObjGetVar2/Tcl_ObjSetVar2 alone); \"floor+sub\" adds a subcommand\
               word resolved with Tcl_GetIndexFromObj; \"floor+put\" adds the raw store\
               to the round trip.  \"array\": Tcl arrays; \"keyl\": TclX keyed lists;\
               \"list\": a flat list searched with lsearch -exact.  for, filter, merge\
               and with are per entry of the dictionary."
    } else {
        semit "The same bodies, sizes and method in tclsh of $hostName($host), with\
               the same library and floor commands.  TclX is not available for\
               Tcl 8.4 here: no keyed lists on this host."
    }
    semit
    set header "| operation | implementation |"
    set rule "|---|---|"
    foreach n $scriptSizes {
        append header " n=$n |"
        append rule "---:|"
    }
    foreach n $scriptSizes {
        append header " ratio n=$n |"
        append rule "---:|"
    }
    semit $header
    semit $rule
    foreach op $scriptOps {
        foreach impl $scriptImpls($op) {
            if {[timeOf $host $op $impl [lindex $scriptSizes 0]] eq ""} continue
            set row "| $op | $impl |"
            foreach n $scriptSizes {
                append row " [fmt [timeOf $host $op $impl $n]] |"
            }
            foreach n $scriptSizes {
                set r [ratio [timeOf $host $op dict $n] [timeOf $host $op $impl $n]]
                append row " [expr {$impl eq "dict" ? "" : $r}] |"
            }
            semit $row
        }
    }
    semit
    semit "Ratios are dict / implementation: above 1 the package is slower."
    semit
}

# The hosts side by side at one size.
set cmpN 1000
if {[llength $hosts] > 1} {
    set names {}
    foreach host $hosts {
        lappend names $hostName($host)
    }
    semit "## Script level: [join $names { and }] side by side"
    semit
    semit "Microseconds per operation at n=$cmpN from the tables above, the\
           later host over the earlier, and dict over each implementation on\
           each host (above 1 the package is slower)."
    semit
    set header "| operation | implementation |"
    set rule "|---|---|"
    foreach host $hosts {
        append header " $hostName($host) |"
        append rule "---:|"
    }
    append header " [lindex $names end] / [lindex $names 0] |"
    append rule "---:|"
    foreach host $hosts {
        append header " dict / impl, $hostName($host) |"
        append rule "---:|"
    }
    semit $header
    semit $rule
    foreach op $scriptOps {
        foreach impl $scriptImpls($op) {
            set row "| $op | $impl |"
            set values {}
            foreach host $hosts {
                set v [timeOf $host $op $impl $cmpN]
                lappend values $v
                append row " [fmt $v] |"
            }
            append row " [ratio [lindex $values end] [lindex $values 0]] |"
            foreach host $hosts {
                set r [ratio [timeOf $host $op dict $cmpN] [timeOf $host $op $impl $cmpN]]
                append row " [expr {$impl eq "dict" ? "" : $r}] |"
            }
            semit $row
        }
    }
    semit
}

# The floors touch no table (floor::set) or one table of their own, so the
# ratios are taken where everything stays in the caches: n <= 1000.
foreach host $hosts {
    foreach {op limit} {get 1.15 set 1.30} {
        set worst 0
        set where ""
        foreach n $scriptSizes {
            if {$n > 1000 || [timeOf $host $op dict $n] eq ""} continue
            set r [ratio [timeOf $host $op dict $n] [timeOf $host $op floor $n]]
            if {$r > $worst} {set worst $r; set where "n=$n"}
        }
        set text "script dict $op within ${limit}x of its floor, $hostName($host) (instructions"
        if {[info exists sInstr($host,$op,dict)]} {
            set r [ratio $sInstr($host,$op,dict) $sInstr($host,$op,floor)]
            goal "$text, n=$countN)" $r $limit
        } else {
            goal "$text)" "" $limit
        }
        reported "script dict $op against its floor, $hostName($host) (time, n <= 1000, worst: $where)" $worst
    }
}
if {$skip84 ne ""} {
    lappend goals [list "script dict get and set within 1.15x and 1.30x of their floors, Tcl 8.4" \
        "–" "–" "skipped: $skip84"]
}

if {[array size sInstr]} {
    semit "## Script level: instructions per operation (callgrind)"
    semit
    semit "The same bodies, n=$countN, [expr {$countReps * $countN}] operations\
           counted with callgrind around the timed loop only (floor::collect),\
           on each host side by side; the bare loop is taken off.  The cost of\
           invoking any C command from bytecode is in every column."
    semit
    set header "| operation |"
    set rule "|---|"
    foreach host $hosts {
        append header " dict, $hostName($host) | floor | ratio | other floor | ratio |"
        append rule "---:|---:|---:|---:|---:|"
    }
    semit $header
    semit $rule
    foreach {op impls} $countOps {
        set row "| $op |"
        foreach host $hosts {
            set other ""
            set otherRatio ""
            foreach impl $impls {
                if {$impl ni {dict floor bare}} {
                    set other "$impl [fmt $sInstr($host,$op,$impl) 4]"
                    set otherRatio [ratio $sInstr($host,$op,dict) $sInstr($host,$op,$impl)]
                }
            }
            append row " [fmt $sInstr($host,$op,dict) 4] | [fmt $sInstr($host,$op,floor) 4] |\
                   [ratio $sInstr($host,$op,dict) $sInstr($host,$op,floor)] | $other |\
                   $otherRatio |"
        }
        semit $row
    }
    semit
}

# Linearity.
set small 1000
set large [lindex $scriptSizes end]
semit "## Growth: cost per operation at n=$large against n=$small"
semit
semit "Time: over the key sample of the tables above (up to 100000 keys spread\
       over the whole collection), so at n=$large nearly every operation misses\
       the caches and the TLB; \"raw store growth\" is the same for the raw\
       store of `floor::put`, which misses them alike.  Instructions\
       (callgrind, dict only, bare loop taken off) at n=$countN and at\
       n=$large do not depend on the caches: a loop that copied the\
       dictionary on every change would grow by n."
semit
semit "| host | operation | time n=$small | time n=$large | growth | raw store growth | instructions n=$countN | n=$large | growth |"
semit "|---|---|---:|---:|---:|---:|---:|---:|---:|"
foreach host $hosts {
    set worstSpread 0
    set whereSpread ""
    set worstInstr 0
    set whereInstr ""
    foreach op $scriptOps {
        set t1 [timeOf $host $op dict $small]
        set t2 [timeOf $host $op dict $large]
        if {$t1 eq "" || $t2 eq ""} continue
        set r [ratio $t2 $t1]
        set floorGrowth [ratio [timeOf $host $op floor+put $large] [timeOf $host $op floor+put $small]]
        set i1 ""
        set i2 ""
        set rI ""
        if {[info exists sInstrN($host,$op,dict,$large)] && [info exists sInstrN($host,$op,dict,$countN)]} {
            set i1 $sInstrN($host,$op,dict,$countN)
            set i2 $sInstrN($host,$op,dict,$large)
            set rI [ratio $i2 $i1]
        }
        semit "| $hostName($host) | $op | [fmt $t1] | [fmt $t2] | $r |\
               $floorGrowth | [fmt $i1 4] | [fmt $i2 4] | $rI |"
        if {$op in {set append lappend incr}} {
            if {$r > $worstSpread} {set worstSpread $r; set whereSpread $op}
            if {$rI ne "" && $rI > $worstInstr} {set worstInstr $rI; set whereInstr $op}
        }
    }
    if {$large > $small} {
        set text "loops stay linear, $hostName($host): instructions per operation at n=$large within 2.5x of n=$countN"
        if {[array size sInstrN]} {
            goal "$text (set, append, lappend, incr; worst: $whereInstr)" $worstInstr 2.5
        } else {
            goal $text "" 2.5
        }
        set fg [ratio [timeOf $host set floor+put $large] [timeOf $host set floor+put $small]]
        reported "time per operation at n=$large against n=$small, $hostName($host) (set, append, lappend, incr; worst: $whereSpread; the raw store grows $fg)" \
            $worstSpread
    }
}
semit

# Memory.
semit "## Memory per entry"
semit
semit "Resident memory (VmRSS) added by filling one container with n existing\
       key and value objects, in a process of its own ($hostName($mainHost)); the objects themselves\
       are not counted.  \"raw\": the floor's object-keyed Tcl_HashTable;\
       \"keyl\": a TclX keyed list converted from a list of {key value}\
       lists (the freed pair lists stay in Tcl's allocator, so it is an upper\
       bound); \"list\": a copy of the flat pair list, for scale."
semit
set header "| container |"
set rule "|---|"
foreach n $memSizes {
    append header " bytes/entry n=$n | vs raw | vs array |"
    append rule "---:|---:|---:|"
}
semit $header
semit $rule
foreach kind $memKinds {
    set row "| $kind |"
    foreach n $memSizes {
        append row " [fmt $mem($kind,$n)] | [ratio $mem($kind,$n) $mem(raw,$n)] |\
                     [ratio $mem($kind,$n) $mem(array,$n)] |"
    }
    semit $row
}
semit
set n [lindex $memSizes end]
reported "memory per entry measured (n=$n)" \
    "dict [fmt $mem(dict,$n)] B, raw [fmt $mem(raw,$n)] B, array [fmt $mem(array,$n)] B"

# Colliding keys: the section goes last, its figure into the goals.
set saved $md
set md {}
lassign [emitFlood] n colliding ordinary
set floodSection $md
set md $saved
reported "keys that collide in the hash table measured ($hostName($mainHost), n=$n, `dict set`)" \
    "colliding [fmt $colliding] ms, ordinary [fmt $ordinary] ms"

emit "## Goals"
emit
emit "Every goal is judged in instructions (callgrind): they repeat exactly\
      from run to run, also on a shared machine such as this one, where times\
      move by a few per cent and more with the load.  The times beside them\
      are reported without a verdict; the tables below have them all."
emit
emit "| goal | measured | limit | |"
emit "|---|---:|---:|---|"
foreach g $goals {
    lassign $g text measured limit v
    emit "| $text | $measured | $limit | $v |"
}
emit
append md $cSection $sSection $floodSection
writeReport
