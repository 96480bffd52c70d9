# The suites: what each one runs, written once for every row that names it
# (tests/harness/matrix.cmake).  A suite is a function dict_suite_NAME(ROW)
# that adds the cases of the row ROW with dict_case(ROW ...), reading the
# fields of the row that it needs with dict_row_get (tests/harness/
# harness.cmake lists them: the host's shell, the tree and its programs,
# the variant's runners, ...).
#
# Commands run through tests/harness/run.sh with the row's host and tree:
# the scripts below find in the environment what run.sh exports (the tree's
# library and files, DICT_VERSION, the host's shell and facts).  Each suite
# names the targets it needs built in the row's tree (dict_builds).

include_guard(GLOBAL)
set(DICT_TESTS "${PROJECT_SOURCE_DIR}/tests")

# --- the project's own suite ------------------------------------------------

# Every script test file, in the host's shell.
function(dict_suite_script row)
  dict_builds(${row} dict dicttest)
  dict_row_get(${row} TCLSH TCLSH_RUNNER)
  file(GLOB files CONFIGURE_DEPENDS "${DICT_TESTS}/script/*.test")
  foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME_WE)
    dict_case(${row} script ${name} COMMAND ${tclsh_runner} ${tclsh} "${file}")
  endforeach()
endfunction()

# dict_gtest_cases(OUT): Suite.Name of every GoogleTest case of tests/c, read
# from the sources (TEST and TEST_F at the start of a line), also written
# to DICT_HARNESS_OUT/c-cases.txt, which the check c.registered compares
# with what the test program lists: a case made another way (TEST_P, a
# macro) would otherwise never run.
function(dict_gtest_cases out)
  file(GLOB sources CONFIGURE_DEPENDS "${DICT_TESTS}/c/*.cpp")
  set(cases "")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^TEST(_F)?\\(")
    foreach(line IN LISTS lines)
      if(line MATCHES "^TEST(_F)?\\(([A-Za-z0-9_]+), *([A-Za-z0-9_]+)\\)")
        list(APPEND cases "${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
      endif()
    endforeach()
  endforeach()
  string(REPLACE ";" "\n" text "${cases}")
  file(WRITE "${DICT_HARNESS_OUT}/c-cases.txt" "${text}\n")
  set(${out} "${cases}" PARENT_SCOPE)
endfunction()

# Every GoogleTest case of the C interface tests, each in a process of its
# own, so the type registration of one case cannot hide a fault in another;
# and a check that those are all the cases the program has.
function(dict_suite_c row)
  dict_builds(${row} dict dict_ctests)
  dict_row_get(${row} BIN EXE EXEC PROGRAM_RUNNER SKIP_C)
  dict_gtest_cases(cases)
  foreach(case IN LISTS cases)
    if(skip_c AND case MATCHES "${skip_c}")
      continue()
    endif()
    dict_case(${row} c ${case} TIMEOUT 120
      COMMAND ${program_runner} ${exec} "${bin}/dict_ctests${exe}" "--gtest_filter=${case}")
  endforeach()
  dict_case(${row} c registered TIMEOUT 120
    COMMAND sh "${DICT_HARNESS_DIR}/self.sh" c-registered "${DICT_HARNESS_OUT}/c-cases.txt"
            ${exec} "${bin}/dict_ctests${exe}")
endfunction()

# The built library: for the host's CPU, its binary interface, and the stub
# slots its sources call.
function(dict_suite_binary row)
  dict_builds(${row} dict)
  dict_case(${row} binary arch COMMAND sh "${DICT_TESTS}/binary/check-arch.sh")
  dict_case(${row} binary exports COMMAND sh "${DICT_TESTS}/binary/check-exports.sh")
  dict_case(${row} binary stubslots COMMAND sh "${DICT_TESTS}/binary/stubslots.sh")
  # The check must be able to fail: a source calling an 8.6-only slot.
  dict_case(${row} binary stubslots-refuse-newer-slot
    COMMAND sh "${DICT_TESTS}/binary/stubslots.sh" --refuses "${DICT_TESTS}/binary/uses-newer-slot.cpp")
endfunction()

# Resident memory stays flat over many rounds of every path.
function(dict_suite_soak row)
  dict_builds(${row} dict dict_soak_capi)
  dict_row_get(${row} TCLSH TCLSH_RUNNER BIN EXE EXEC PROGRAM_RUNNER)
  dict_case(${row} soak script COMMAND ${tclsh_runner} ${tclsh} "${DICT_TESTS}/reliability/soak.tcl")
  dict_case(${row} soak capi COMMAND ${program_runner} ${exec} "${bin}/dict_soak_capi${exe}")
endfunction()

# Eight interpreters on eight threads.
function(dict_suite_threads row)
  dict_builds(${row} dict dict_threads)
  dict_row_get(${row} BIN EXE EXEC PROGRAM_RUNNER)
  dict_case(${row} threads eight COMMAND ${program_runner} ${exec} "${bin}/dict_threads${exe}")
endfunction()

# The fuzz targets' seeds and every input that once made one fail.
function(dict_suite_fuzz-replay row)
  dict_builds(${row} dict dict_replay_roundtrip dict_replay_ops)
  dict_row_get(${row} BIN EXE EXEC PROGRAM_RUNNER)
  foreach(target roundtrip ops)
    dict_case(${row} fuzz-replay ${target}
      COMMAND ${program_runner} ${exec} "${bin}/dict_replay_${target}${exe}"
              "${PROJECT_SOURCE_DIR}/fuzz/corpus/${target}"
              "${PROJECT_SOURCE_DIR}/fuzz/regressions/${target}")
  endforeach()
endfunction()

# --- checkers: each proves first that it catches a planted fault -------------

# AddressSanitizer and UBSan (the asan variant): the tree is instrumented
# and has its assertions, and a report from a canary fails its run.
function(dict_suite_sanitizer row)
  dict_builds(${row} dict dict_canary)
  dict_case(${row} sanitizer instrumented COMMAND sh "${DICT_TESTS}/checkers/checks.sh" instrumented __asan_report __ubsan_handle __assert_fail)
  foreach(fault heap overflow)
    dict_case(${row} sanitizer canary-${fault} COMMAND sh "${DICT_TESTS}/checkers/checks.sh" canary sanitizer ${fault})
  endforeach()
endfunction()

# memcheck (the valgrind variant): a clean canary passes, a faulty one fails.
function(dict_suite_memcheck row)
  dict_builds(${row} dict dict_canary)
  dict_case(${row} memcheck canary COMMAND sh "${DICT_TESTS}/checkers/checks.sh" canary memcheck heap)
endfunction()

# ThreadSanitizer (the tsan variant): instrumented, a canary's race caught,
# then the threads test three times.
function(dict_suite_tsan row)
  dict_builds(${row} dict dict_threads race_canary)
  dict_case(${row} tsan instrumented COMMAND sh "${DICT_TESTS}/checkers/checks.sh" instrumented __tsan_)
  dict_case(${row} tsan canary COMMAND sh "${DICT_TESTS}/checkers/checks.sh" race tsan)
  dict_case(${row} tsan threads TIMEOUT 900 COMMAND sh "${DICT_TESTS}/checkers/checks.sh" threads tsan 3)
endfunction()

# helgrind on the plain tree: a canary's race caught, then the threads test
# twice.
function(dict_suite_helgrind row)
  dict_builds(${row} dict dict_threads race_canary)
  dict_case(${row} helgrind canary COMMAND sh "${DICT_TESTS}/checkers/checks.sh" race helgrind)
  dict_case(${row} helgrind threads TIMEOUT 900
    COMMAND sh "${DICT_TESTS}/checkers/checks.sh" threads helgrind 2)
endfunction()

# libFuzzer (the fuzz variant): instrumented, a canary input refused, then
# each target replays its regressions and seeds and fuzzes for
# DICT_FUZZ_SECONDS (default 60).
function(dict_suite_fuzz row)
  dict_builds(${row} dict fuzz_roundtrip fuzz_ops)
  dict_case(${row} fuzz instrumented COMMAND sh "${DICT_TESTS}/checkers/checks.sh" instrumented __sanitizer_cov_ __asan_report __ubsan_handle)
  dict_case(${row} fuzz canary COMMAND sh "${DICT_TESTS}/checkers/fuzz.sh" canary)
  foreach(target roundtrip ops)
    dict_case(${row} fuzz ${target} TIMEOUT 900 COMMAND sh "${DICT_TESTS}/checkers/fuzz.sh" ${target})
  endforeach()
endfunction()

# --- coverage -------------------------------------------------------------------

# The report over every coverage tree, after all their tests: it adds up
# the counters and writes coverage.md of the first coverage tree
# (tests/coverage/coverage.md too when every test of every tree ran).
# Before the first test of the variant every tree's counters are zeroed
# and its record of the tests that ran cleared (coverage.zero), so that a
# selection reports what it ran, and no counters of an earlier run; the
# rule by which the report tells a whole measurement from a part is
# checked on its own (coverage.selection).
function(dict_suite_coverage row)
  dict_case(${row} coverage canary COMMAND sh "${DICT_TESTS}/coverage/canary.sh")
  get_property(rows GLOBAL PROPERTY DICT_ROWS_coverage)
  set(trees "")
  foreach(measured IN LISTS rows)
    dict_row_get(${measured} TREEHOST TREE SUITES TESTS)
    list(REMOVE_ITEM suites coverage)
    string(REPLACE ";" "," suites "${suites}")
    string(REPLACE ";" "\n" tests "${tests}")
    set(listed "${DICT_HARNESS_OUT}/coverage/${treehost}.tests")
    file(WRITE "${listed}" "${tests}\n")
    list(APPEND trees "${treehost}=${tree}=${suites}=${listed}")
  endforeach()
  set(report sh "${DICT_TESTS}/coverage/report.sh")
  dict_case(${row} coverage zero NO_TREE COMMAND ${report} --zero ${trees}
    WITHOUT coverage-counters SETS_UP coverage-counters)
  dict_case(${row} coverage report NO_TREE COMMAND ${report} ${trees}
    WITHOUT coverage-counters CLEANS_UP coverage-counters)
  dict_case(${row} coverage selection NO_TREE WITHOUT coverage-counters
    COMMAND sh "${DICT_TESTS}/coverage/selection.sh")
endfunction()

# --- what users run ---------------------------------------------------------------

# dict_script_checks(ROW SUITE SCRIPT [NEEDS fixture...] [ALONE check...]
#                    [TIMEOUT s] CHECKS check...): one case of ROW per check of a
# suite's script (tests/SCRIPT CHECK).  The ALONE ones must find no dict
# package installed system-wide, so they never run beside a test that
# installs one.
function(dict_script_checks row suite script)
  cmake_parse_arguments(S "" "TIMEOUT" "NEEDS;ALONE;CHECKS" ${ARGN})
  foreach(check IN LISTS S_CHECKS)
    set(extra "")
    if(S_TIMEOUT)
      list(APPEND extra TIMEOUT ${S_TIMEOUT})
    endif()
    if(check IN_LIST S_ALONE)
      list(APPEND extra LOCK system-packages)
    endif()
    if(S_NEEDS)
      list(APPEND extra NEEDS ${S_NEEDS})
    endif()
    dict_case(${row} ${suite} ${check} ${extra} COMMAND sh "${DICT_TESTS}/${script}" ${check})
  endforeach()
endfunction()

# The examples, the way the README runs them, each checked for its exact
# output; on the machine's own host also the README's first command with no
# build yet, and the expected files against the data they come from.
function(dict_suite_examples row)
  dict_builds(${row} dict)
  dict_row_get(${row} HOST)
  set(checks wordfreq config csvgroup need-package)
  if(host STREQUAL DICT_DEFAULT_HOST)
    list(APPEND checks expected-files first-run no-shell)
  endif()
  dict_script_checks(${row} examples examples/examples.sh ALONE need-package CHECKS ${checks})
endfunction()

# The installed package and its client stub kit: the tree installed into a
# prefix (the fixture kit.install), clients built against it three ways and
# loaded beside the package in the host's shell, a client written for the
# 8.5 interface built every way and run, Dict_InitStubs refusing, the shell
# target; and the same three ways against an installation moved elsewhere
# (kit/moved.sh), made once the fixture has read the tree's install
# manifest, which every install rewrites.  A variant that wraps the host's
# shell (a sanitizer, memcheck) runs the one check that hands its shell the
# wrapper: the client written for the 8.5 interface.
function(dict_suite_kit row)
  dict_builds(${row} dict dictstub dicttest)
  dict_row_get(${row} HOST TCLSH_RUNNER)
  set(fixture "kit:${row}")
  dict_case(${row} kit install SETS_UP "${fixture}" COMMAND sh "${DICT_TESTS}/kit/kit.sh" install)
  dict_case(${row} kit ported NEEDS "${fixture}"
    COMMAND sh "${DICT_TESTS}/kit/kit.sh" ported ${tclsh_runner})
  if(tclsh_runner)
    return()
  endif()
  set(checks stubslots tclsh-finds find-package client-cmake client-pkgconfig client-tea
             header-order refusals shell-target)
  dict_script_checks(${row} kit kit/kit.sh NEEDS "${fixture}" ALONE refusals CHECKS ${checks})
  dict_script_checks(${row} kit kit/moved.sh NEEDS "${fixture}" CHECKS moved-pkgconfig moved-cmake moved-tea)
  # With the default prefix, into a copy of the root of this machine's
  # release.
  if(host STREQUAL DICT_DEFAULT_HOST)
    dict_case(${row} kit default-prefix NEEDS "${fixture}" host:${DICT_DEB_ROOT}
      COMMAND sh "${DICT_TESTS}/kit/kit.sh" default-prefix ${DICT_DEB_ROOT})
  endif()
endfunction()

# `cmake --install` into the host's own prefix -- a copy of it at its own
# path, which the test alone sees (of its root, for a host of a Debian
# root) -- after which the host's plain shell requires the package.  It
# runs after every other test of the host (the host fixture's cleanup).
function(dict_suite_install row)
  dict_builds(${row} dict dictstub)
  dict_row_get(${row} HOST)
  dict_case(${row} install host-prefix WITHOUT "host:${host}" CLEANS_UP "host:${host}"
    COMMAND sh "${DICT_TESTS}/kit/kit.sh" host-prefix)
endfunction()

# The manual pages: they render, cover every subcommand and function, and
# their examples give the stated results (against the kit's installation).
function(dict_suite_docs row)
  dict_builds(${row} dict dictstub)
  dict_script_checks(${row} docs docs/docs.sh NEEDS "kit:${row}"
    CHECKS render coverage script-examples c-examples installed)
endfunction()

# The benchmarks in their smoke mode: every program runs and every section
# of the report is filled (no timing is asserted); the script level also on
# the Tcl 8.4 host when it is here, and the report says why when it is not.
# Both share the bench tree (build/bench-tcl8.6-amd64), one at a time.
function(dict_suite_bench row)
  foreach(mode smoke flood)
    dict_case(${row} bench ${mode} TIMEOUT 1200 LABELS tcl8.4-amd64 NEEDS host:tcl8.4-amd64 LOCK bench-tree
      COMMAND sh "${DICT_TESTS}/bench/smoke.sh" ${mode})
  endforeach()
endfunction()

# The README's commands in the order a reader meets them, in a fresh copy
# of the checkout: with the Tcl 8.4 source beside it, as the harness has
# it (commands: its 8.4 commands build against the copy's own 8.4 host),
# and with nothing beside it, as a newcomer's clone.  The multi-platform
# command takes the packages of the harness's i386 and Windows x86 trees;
# the commands that install into the system run in copies of the root of
# this machine's Debian release.
function(dict_suite_readme row)
  set(trees "")
  set(needs "")
  if(DICT_MATRIX)
    foreach(other tcl8.6-i386 tcl8.4-win32)
      dict_tree(dir key packages ${other})
      list(APPEND trees "${other}=${dir}")
      list(APPEND needs "host:${other}" "tree:${key}")
    endforeach()
  endif()
  list(APPEND needs host:${DICT_DEB_ROOT})
  dict_case(${row} readme commands TIMEOUT 900 LABELS tcl8.4-amd64 NEEDS host:tcl8.4-amd64 ${needs}
    COMMAND sh "${DICT_TESTS}/docs/readme.sh" commands --root ${DICT_DEB_ROOT} ${trees})
  dict_case(${row} readme commands-newcomer TIMEOUT 900 NEEDS ${needs}
    COMMAND sh "${DICT_TESTS}/docs/readme.sh" commands-newcomer --root ${DICT_DEB_ROOT} ${trees})
endfunction()

# --- the harness itself -----------------------------------------------------------

# What the harness promises of itself: bad input gets a clear error, the
# version comes from the build, the README's table of tests follows the
# labels, the hosts that share a Debian root are all provided before a test
# of one of them starts, a tree made by hand with a toolchain tests on its
# host; and a newcomer's setup mistakes get answers that name them
# (tests/harness/setup.sh).
function(dict_suite_harness row)
  foreach(check unknown-host tclsh-does-not-start unknown-preset version-from-build readme-labels shared-roots)
    dict_case(${row} harness ${check} COMMAND sh "${DICT_TESTS}/harness/self.sh" ${check} "${PROJECT_BINARY_DIR}")
  endforeach()
  # A tree made by hand for another CPU: on the 32-bit host of its toolchain.
  dict_case(${row} harness toolchain-host LABELS tcl8.6-i386 NEEDS host:tcl8.6-i386
    COMMAND sh "${DICT_TESTS}/harness/self.sh" toolchain-host "${PROJECT_BINARY_DIR}"
            "${DICT_HARNESS_OUT}/hosts/tcl8.6-i386.env")
  foreach(check layout tcl-config no-googletest tcl84-source)
    dict_case(${row} harness ${check} TIMEOUT 900 COMMAND sh "${DICT_TESTS}/harness/setup.sh" ${check})
  endforeach()
endfunction()

# --- the binary packages ------------------------------------------------------------

# The binary packages that the row's tree made (the packages variant
# builds `--target package` in its tree fixture), checked the way a user
# gets and uses them (tests/packages/).

# SHA256SUMS: it lists both packages, which pass; damaged or missing ones
# fail by name.
function(dict_suite_package-checksums row)
  dict_builds(${row} package)
  dict_script_checks(${row} package-checksums packages/checksums.sh CHECKS listed damaged missing)
endfunction()

# The archive: one top directory, the layout of `cmake --install`, and a
# kit whose files follow the directory wherever it is unpacked.
function(dict_suite_package-archive row)
  dict_builds(${row} package)
  dict_script_checks(${row} package-archive packages/archive.sh CHECKS top-directory layout relocatable)
endfunction()

# The packaged library: its exports, what it needs of the system, stripped,
# and no path or name of the machine that built it.
function(dict_suite_package-library row)
  dict_builds(${row} package)
  dict_script_checks(${row} package-library packages/library.sh CHECKS exports needs stripped no-build-path)
endfunction()

# The Debian package, read without installing it: its fields, its files,
# lintian.
function(dict_suite_package-deb row)
  dict_builds(${row} package)
  dict_script_checks(${row} package-deb packages/deb.sh CHECKS metadata contents lintian)
endfunction()

# The Debian package installed with apt-get into a fresh copy of a Debian
# root and purged there (as root; this machine is not touched): the root of
# the host's own release when it runs in one, else that of its
# architecture's (DICT_DEB_ROOT, tests/hosts/hosts.cmake).  The 8.6 hosts of
# other architectures must not see it.
function(dict_suite_package-install row)
  dict_builds(${row} package)
  dict_row_get(${row} HOST)
  dict_host_get(arch ${host} ARCH)
  dict_host_get(system ${host} SYSTEM)
  dict_host_get(provider ${host} PROVIDER)
  if(provider MATCHES "^debian-release\\.sh")
    set(roothost ${host})
  elseif(DEFINED DICT_DEB_ROOT_${arch})
    set(roothost ${DICT_DEB_ROOT_${arch}})
  else()
    set(roothost ${DICT_DEB_ROOT})
  endif()
  get_property(all GLOBAL PROPERTY DICT_HOSTS)
  set(others "")
  set(needs "")
  foreach(other IN LISTS all)
    dict_host_get(other_arch ${other} ARCH)
    dict_host_get(other_tcl ${other} TCL)
    dict_host_get(other_system ${other} SYSTEM)
    if(NOT other_arch STREQUAL arch AND other_tcl STREQUAL "8.6" AND other_system STREQUAL system)
      list(APPEND others ${other})
      list(APPEND needs host:${other})
    endif()
  endforeach()
  dict_case(${row} package-install dpkg TIMEOUT 600 NEEDS host:${roothost} ${needs}
    COMMAND sh "${DICT_TESTS}/packages/install.sh" dpkg ${roothost} ${others})
endfunction()

# A library that needs more than the packages promise gets none.
function(dict_suite_package-portability row)
  dict_builds(${row} package)
  dict_script_checks(${row} package-portability packages/portability.sh TIMEOUT 900 CHECKS refusal)
endfunction()

# A second build at another path gives the same bytes; the members' dates.
function(dict_suite_package-reproducible row)
  dict_builds(${row} package)
  dict_script_checks(${row} package-reproducible packages/reproducible.sh TIMEOUT 900 CHECKS rebuild dates)
endfunction()

# The archive unpacked and loaded in the row's host: package require and
# every example.
function(dict_suite_package-load row)
  dict_builds(${row} package)
  dict_script_checks(${row} package-load packages/load.sh CHECKS require examples)
endfunction()

# The example client built against the unpacked kit (CMake, pkg-config)
# and run beside the package in the row's host.
function(dict_suite_package-client row)
  dict_builds(${row} package)
  dict_script_checks(${row} package-client packages/client.sh CHECKS cmake pkg-config)
endfunction()

# The one directory for every platform: the multi-platform archives made
# from the packages of every platform's tree (the fixture multi-archive,
# which the multi variant's rows load in every host), and a platform it has
# no library for refused by name.
function(dict_suite_package-multi row)
  dict_variant_trees(pairs packages)
  set(needs "")
  foreach(pair IN LISTS pairs)
    string(REGEX REPLACE "=.*" "" built "${pair}")
    list(APPEND needs "host:${built}" "tree:packages-${built}")
  endforeach()
  dict_case(${row} package-multi build NEEDS ${needs} SETS_UP multi-archive
    COMMAND sh "${DICT_TESTS}/packages/multi.sh" build ${pairs})
  dict_case(${row} package-multi unknown-platform NEEDS multi-archive
    COMMAND sh "${DICT_TESTS}/packages/multi.sh" unknown-platform)
endfunction()

# The multi-platform zip as a starkit holds packages: mounted as a virtual
# file system in the row's host, its library loaded from inside it.
function(dict_suite_package-vfs row)
  dict_case(${row} package-vfs mount NEEDS multi-archive COMMAND sh "${DICT_TESTS}/packages/multi.sh" vfs)
endfunction()

# On Tcl 9, which has a dict command of its own, the package refuses,
# saying so, every way a user may reach it (tests/packages/tcl9.sh): the
# .deb installed, the one directory for every platform, the library loaded
# directly.
function(dict_suite_tcl9-refusal row)
  dict_builds(${row} package)
  dict_script_checks(${row} tcl9-refusal packages/tcl9.sh CHECKS installed load)
  dict_script_checks(${row} tcl9-refusal packages/tcl9.sh NEEDS multi-archive CHECKS multi)
endfunction()
