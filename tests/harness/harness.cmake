# The test harness: hosts, variants and the rows of the matrix, turned into
# CTest tests.  Included by tests/CMakeLists.txt in every build tree.
#
# Three kinds of entry, each written once:
#   dict_host()     an interpreter a suite can run on (tests/hosts/hosts.cmake)
#   dict_variant()  a way of building and running: a preset and the runners
#                   that wrap its commands (tests/harness/matrix.cmake)
#   dict_run()      a row: the suites of one variant on one host
#                   (tests/harness/matrix.cmake)
#
# A row runs in a build tree of its variant made for its host: the tree of
# this very build when the variant and host are this tree's own, else a tree
# under build/ that the fixture trees/VARIANT-HOST configures from the
# variant's preset and builds.  Every host a row needs is provided first by
# the fixture hosts/HOST.  Each test is named VARIANT/HOST/SUITE.CASE (with
# TREEHOST@HOST for a tree built for another host than the one it runs on)
# and labelled with its suite, its host(s) and its variant.
#
# Every test command goes through tests/harness/run.sh, which skips it (77)
# when its host could not be had here and gives it the facts of its host
# and its tree.  The suites themselves are in tests/harness/suites.cmake.

include_guard(GLOBAL)

set(DICT_HARNESS_DIR "${PROJECT_SOURCE_DIR}/tests/harness")
set(DICT_HOSTS_DIR "${PROJECT_SOURCE_DIR}/build/hosts" CACHE PATH
  "Where the hosts are built or unpacked, one directory each (shared by every tree)")
set(DICT_HOST "" CACHE STRING
  "The host (tests/hosts/hosts.cmake) this tree is built for; empty: this machine's Tcl, as found")
set(DICT_VARIANT "release" CACHE STRING "The variant (tests/harness/matrix.cmake) of this tree")
option(DICT_MATRIX "Register the whole matrix of hosts and variants in this tree" OFF)

# Where a tree keeps what its tests read at run time: the host files and
# the states their fixtures leave.
set(DICT_HARNESS_OUT "${PROJECT_BINARY_DIR}/harness")

# --- hosts --------------------------------------------------------------------

# The facts of a host, the one list that an entry's parsing, its storage
# and its file for the shell side (DICT_HOST_KEY=value) follow: KEY:KIND,
# KIND a word, a list of words or a flag (written 1 or 0), and :required
# when every entry must give it.  What each means is told in
# tests/hosts/hosts.cmake.
set(DICT_HOST_FACTS
  TCL:word:required ARCH:word:required WORDSIZE:word:required SYSTEM:word THREADED:flag
  PROVIDER:list:required TCLSH:word:required CONFIG:word:required EMULATOR:list
  TOOLCHAIN:word PACKAGES:list STUBS:word)

# dict_host_facts(OUT [KIND]): the keys of DICT_HOST_FACTS, or those of one
# KIND (word, list, flag, required).
function(dict_host_facts out)
  set(keys "")
  foreach(fact IN LISTS DICT_HOST_FACTS)
    string(REPLACE ":" ";" parts "${fact}")
    list(POP_FRONT parts key)
    if(NOT ARGN OR ARGN IN_LIST parts)
      list(APPEND keys ${key})
    endif()
  endforeach()
  set(${out} ${keys} PARENT_SCOPE)
endfunction()

# dict_host(NAME FACTS...): one entry of tests/hosts/hosts.cmake, stored as
# the global properties DICT_HOST_NAME_KEY, each path made whole: the shell
# and tclConfig.sh below the host's prefix (DICT_HOSTS_DIR/NAME, stored as
# PREFIX), a toolchain below cmake/toolchains/ (a name alone) or the
# source, an emulator that is a script of the project's below the source.
# STATE is the file its fixture leaves its state in.
function(dict_host name)
  dict_host_facts(flags flag)
  dict_host_facts(words word)
  dict_host_facts(lists list)
  cmake_parse_arguments(H "${flags}" "${words}" "${lists}" ${ARGN})
  if(H_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "host ${name}: \"${H_UNPARSED_ARGUMENTS}\" is no fact of a host (tests/hosts/hosts.cmake)")
  endif()
  dict_host_facts(required required)
  foreach(key IN LISTS required)
    if(NOT H_${key})
      message(FATAL_ERROR "host ${name}: ${key} is not given (tests/hosts/hosts.cmake)")
    endif()
  endforeach()
  get_property(known GLOBAL PROPERTY DICT_HOSTS)
  if(name IN_LIST known)
    message(FATAL_ERROR "host ${name} is described twice (tests/hosts/hosts.cmake)")
  endif()
  if(NOT H_SYSTEM)
    set(H_SYSTEM Linux)
  endif()
  foreach(key IN LISTS flags)
    if(H_${key})
      set(H_${key} 1)
    else()
      set(H_${key} 0)
    endif()
  endforeach()
  set(H_PREFIX "${DICT_HOSTS_DIR}/${name}")
  set(H_TCLSH "${H_PREFIX}/${H_TCLSH}")
  set(H_CONFIG "${H_PREFIX}/${H_CONFIG}")
  set(H_STATE "${DICT_HARNESS_OUT}/hosts/${name}.state")
  if("${H_TOOLCHAIN}" MATCHES "^[^/]+$")
    set(H_TOOLCHAIN "cmake/toolchains/${H_TOOLCHAIN}.cmake")
  endif()
  if(H_TOOLCHAIN)
    get_filename_component(H_TOOLCHAIN "${H_TOOLCHAIN}" REALPATH BASE_DIR "${PROJECT_SOURCE_DIR}")
  endif()
  if(H_EMULATOR)
    list(GET H_EMULATOR 0 first)
    if(NOT IS_ABSOLUTE "${first}" AND EXISTS "${PROJECT_SOURCE_DIR}/${first}")
      list(REMOVE_AT H_EMULATOR 0)
      list(INSERT H_EMULATOR 0 "${PROJECT_SOURCE_DIR}/${first}")
    endif()
  endif()
  set_property(GLOBAL APPEND PROPERTY DICT_HOSTS ${name})
  dict_host_store(${name} H)
endfunction()

# dict_host_store(NAME VAR): the facts VAR_KEY (and VAR_PREFIX, VAR_STATE)
# as those of the host NAME.
function(dict_host_store name var)
  dict_host_facts(keys)
  foreach(key IN LISTS keys ITEMS PREFIX STATE)
    set_property(GLOBAL PROPERTY DICT_HOST_${name}_${key} "${${var}_${key}}")
  endforeach()
endfunction()

# dict_entry_get(OUT KIND NAME KEY FILE): a fact of the entry NAME of KIND
# (HOST or VARIANT); a name that no entry describes is an error naming it.
function(dict_entry_get out kind name key file)
  get_property(known GLOBAL PROPERTY DICT_${kind}S)
  if(NOT name IN_LIST known)
    string(TOLOWER "${kind}" what)
    string(REPLACE ";" ", " known "${known}")
    message(FATAL_ERROR "no ${what} named \"${name}\" is described in ${file} (described: ${known})")
  endif()
  get_property(value GLOBAL PROPERTY DICT_${kind}_${name}_${key})
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(dict_host_get out name key)
  if(name STREQUAL DICT_LOCAL_HOST)
    get_property(value GLOBAL PROPERTY DICT_HOST_${name}_${key})
  else()
    dict_entry_get(value HOST ${name} ${key} tests/hosts/hosts.cmake)
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The local pseudo-host, of a tree configured by hand (DICT_HOST empty)
# that no described host stands for: the interpreter it was built against,
# used as it is, with no fixture.
set(DICT_LOCAL_HOST local)

# dict_this_host(OUT): the host this tree is built for, decided once the
# hosts are described: DICT_HOST, whose entry must name the tree's
# toolchain; in a tree configured by hand with a toolchain (for another
# CPU or system, whose programs this machine's Tcl cannot load), the one
# host whose entry names that toolchain and the tree's Tcl version; else
# the local pseudo-host, which is absent, saying why, for a toolchain
# that no host (or more than one) stands for.
function(dict_this_host out)
  get_property(this GLOBAL PROPERTY DICT_THIS_HOST)
  if(this)
    set(${out} "${this}" PARENT_SCOPE)
    return()
  endif()
  set(toolchain "")
  if(CMAKE_TOOLCHAIN_FILE)
    get_filename_component(toolchain "${CMAKE_TOOLCHAIN_FILE}" REALPATH)
  endif()
  set(absent "")
  if(DICT_HOST)
    set(this "${DICT_HOST}")
    dict_host_get(wanted ${this} TOOLCHAIN)
    if(NOT wanted STREQUAL toolchain)
      message(FATAL_ERROR "DICT_HOST is ${this}, built with the toolchain \"${wanted}\" "
        "(tests/hosts/hosts.cmake), but this tree has the toolchain \"${toolchain}\": its tests could not run there")
    endif()
  elseif(toolchain)
    get_property(hosts GLOBAL PROPERTY DICT_HOSTS)
    foreach(host IN LISTS hosts)
      dict_host_get(tcl ${host} TCL)
      dict_host_get(wanted ${host} TOOLCHAIN)
      if(wanted STREQUAL toolchain AND tcl STREQUAL TCL_HOST_VERSION)
        list(APPEND this ${host})
      endif()
    endforeach()
    list(LENGTH this n)
    string(REPLACE ";" ", " this "${this}")
    if(n EQUAL 0)
      set(absent "no host of tests/hosts/hosts.cmake is built with it for Tcl ${TCL_HOST_VERSION}")
    elseif(n GREATER 1)
      set(absent "several hosts are built with it for Tcl ${TCL_HOST_VERSION} (${this}): configure the tree with -DDICT_HOST=one of them")
    else()
      message(STATUS "Tests: on the host ${this}, whose entry names this tree's toolchain")
    endif()
  endif()
  if(NOT this OR absent)
    set(this "${DICT_LOCAL_HOST}")
  endif()
  if(absent)
    set(absent "this tree is built with the toolchain ${toolchain}, and ${absent}, so no host is known to run what it builds")
  endif()
  dict_local_host("${absent}" "${this}")
  set_property(GLOBAL PROPERTY DICT_THIS_HOST "${this}")
  set(${out} "${this}" PARENT_SCOPE)
endfunction()

# dict_local_host(WHY THIS): the facts of the local pseudo-host, as the
# build knows them; with WHY, the host is absent for that reason, which its
# tests give when they skip.  Its shell is asked for the rest only when it
# is this tree's host (THIS): the shell of a tree built for a described
# host may be one of another CPU, which cannot run here.
function(dict_local_host why this)
  set(L_TCL "${TCL_HOST_VERSION}")
  set(L_SYSTEM "${CMAKE_SYSTEM_NAME}")
  set(L_CONFIG "${TCL_CONFIG_SH}")
  set(L_TCLSH "${DICT_LOCAL_TCLSH}")
  # Debian's name of the CPU, as the entries give it (empty when unknown).
  set(arches x86_64=amd64 i686=i386 aarch64=arm64 armv7l=armhf s390x=s390x ppc64=ppc64)
  list(FILTER arches INCLUDE REGEX "^${CMAKE_SYSTEM_PROCESSOR}=")
  string(REGEX REPLACE "^.*=" "" L_ARCH "${arches}")
  # Its word size and threading, as its shell tells them.
  set(L_WORDSIZE "")
  set(L_THREADED "")
  if(NOT why AND this STREQUAL DICT_LOCAL_HOST)
    execute_process(COMMAND echo "puts \"$tcl_platform(wordSize) [info exists tcl_platform(threaded)]\""
      COMMAND "${DICT_LOCAL_TCLSH}" OUTPUT_VARIABLE facts RESULT_VARIABLE failed)
    if(NOT failed AND facts MATCHES "^([0-9]+) ([01])")
      set(L_WORDSIZE "${CMAKE_MATCH_1}")
      set(L_THREADED "${CMAKE_MATCH_2}")
    endif()
  endif()
  set(L_STATE "")
  if(why)
    message(STATUS "Tests: each skipped, as ${why}")
    set(L_STATE "${DICT_HARNESS_OUT}/hosts/${DICT_LOCAL_HOST}.state")
    file(WRITE "${L_STATE}" "absent: ${why}\n")
  endif()
  dict_host_store(${DICT_LOCAL_HOST} L)
endfunction()

# dict_host_files(NAME): writes the host's file for the shell side,
# DICT_HARNESS_OUT/hosts/NAME.env (sourced by run.sh, provide.sh and the
# suites' scripts): DICT_HOST_KEY for each of its facts, and for a host
# whose programs run under an emulator a launcher of its shell, which
# DICT_HOST_TCLSH names.  Sets NAME's TCLSH_CMD and EXEC (command prefixes
# as lists) as global properties.
function(dict_host_files name)
  dict_this_host(_)   # the local host's facts are known
  set(dir "${DICT_HARNESS_OUT}/hosts")
  dict_host_facts(keys)
  list(APPEND keys PREFIX STATE)
  foreach(key IN LISTS keys)
    dict_host_get(${key} ${name} ${key})
  endforeach()
  if(EMULATOR)
    # One path that runs the host's shell, whatever runs it; the emulator
    # finds the host's prefix in DICT_HOST_PREFIX, as under run.sh.
    string(REPLACE ";" " " words "${EMULATOR}")
    file(WRITE "${dir}/launch/${name}.tclsh"
      "#!/bin/sh\nDICT_HOST_PREFIX='${PREFIX}' exec ${words} '${TCLSH}' \"$@\"\n")
    file(COPY "${dir}/launch/${name}.tclsh" DESTINATION "${dir}"
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(TCLSH "${dir}/${name}.tclsh")
  endif()
  # The stub library of another host: its tclConfig.sh, and its state.
  set(STUBS_CONFIG "")
  set(STUBS_STATE "")
  if(STUBS)
    dict_host_get(STUBS_CONFIG ${STUBS} CONFIG)
    dict_host_get(STUBS_STATE ${STUBS} STATE)
  endif()
  set(lines "DICT_HOST=${name}")
  foreach(key IN LISTS keys ITEMS STUBS_CONFIG STUBS_STATE)
    string(REPLACE ";" " " value "${${key}}")
    list(APPEND lines "DICT_HOST_${key}=${value}")
  endforeach()
  get_property(all GLOBAL PROPERTY DICT_HOSTS)
  string(REPLACE ";" " " all "${all}")
  list(APPEND lines "DICT_HOSTS_DESCRIBED=${all}")
  list(TRANSFORM lines REPLACE "^([A-Z_]+)=(.*)$" "\\1='\\2'")
  string(REPLACE ";" "\n" text "${lines}")
  file(WRITE "${dir}/${name}.env" "# Written by tests/harness/harness.cmake: the host ${name}.\n${text}\n")
  set_property(GLOBAL PROPERTY DICT_HOST_${name}_TCLSH_CMD "${TCLSH}")
  set_property(GLOBAL PROPERTY DICT_HOST_${name}_EXEC "${EMULATOR}")
endfunction()

# dict_host_root(OUT NAME): the Debian root that the host NAME runs in (its
# emulator is chroot.sh, whose last argument is the root), or nothing.
function(dict_host_root out name)
  dict_host_get(emulator ${name} EMULATOR)
  set(root "")
  if(emulator)
    list(GET emulator 0 first)
    if(first MATCHES "/chroot\\.sh$")
      list(GET emulator -1 root)
    endif()
  endif()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# dict_host_fixture(NAME): the test hosts/NAME that provides the host, once.
# The hosts of one Debian root share it, and their providers install into
# it: each of their fixtures sets up the fixture of every one of them, so
# that a test in the root, or in a copy of it (an overlay, which the root
# must not change under), starts only when all of them are done.
function(dict_host_fixture name)
  if(name STREQUAL DICT_LOCAL_HOST OR TEST "hosts/${name}")
    return()
  endif()
  add_test(NAME "hosts/${name}"
    COMMAND sh "${PROJECT_SOURCE_DIR}/tests/hosts/provide.sh" "${DICT_HARNESS_OUT}/hosts/${name}.env")
  dict_host_get(packages ${name} PACKAGES)
  set(sets_up "host:${name}")
  dict_host_root(root ${name})
  if(root)
    get_property(all GLOBAL PROPERTY DICT_HOSTS)
    foreach(other IN LISTS all)
      dict_host_root(other_root ${other})
      if(other_root STREQUAL root)
        list(APPEND sets_up "host:${other}")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES sets_up)
  endif()
  set_tests_properties("hosts/${name}" PROPERTIES
    FIXTURES_SETUP "${sets_up}" LABELS "hosts;${name}"
    SKIP_RETURN_CODE 77 TIMEOUT 1200 PROCESSORS 2 COST 50)
  if(packages)
    # The package manager takes one client at a time.
    set_tests_properties("hosts/${name}" PROPERTIES RESOURCE_LOCK dpkg)
  endif()
endfunction()

# --- variants -----------------------------------------------------------------

# dict_variant(NAME PRESET p [TCLSH_RUNNER cmd...] [PROGRAM_RUNNER cmd...]
#              [SKIP_C pattern] [FIXTURE f] [TREES variant])
#   PRESET          the configure preset (CMakePresets.json) of its trees
#   TCLSH_RUNNER    what a host's shell runs under (a shell script below
#                   the source, and its arguments)
#   PROGRAM_RUNNER  what the tree's own programs run under (likewise)
#   SKIP_C          GoogleTest cases left out (a regex of Suite.Name)
#   FIXTURE         a fixture that every test of the variant requires (whose
#                   cleanup can so run after all of them)
#   TREES variant   its rows run in the trees of that variant (no preset)
# A tree builds the targets that the suites of its rows name (dict_builds).
function(dict_variant name)
  cmake_parse_arguments(V "" "PRESET;SKIP_C;FIXTURE;TREES" "TCLSH_RUNNER;PROGRAM_RUNNER" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY DICT_VARIANTS ${name})
  foreach(key PRESET SKIP_C FIXTURE TREES TCLSH_RUNNER PROGRAM_RUNNER)
    set(value "${V_${key}}")
    if(key MATCHES "RUNNER$" AND value)
      # A script of the source tree, run by sh.
      list(GET value 0 first)
      list(REMOVE_AT value 0)
      set(value sh "${PROJECT_SOURCE_DIR}/${first}" ${value})
    endif()
    set_property(GLOBAL PROPERTY DICT_VARIANT_${name}_${key} "${value}")
  endforeach()
endfunction()

function(dict_variant_get out name key)
  dict_entry_get(value VARIANT ${name} ${key} tests/harness/matrix.cmake)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# --- trees --------------------------------------------------------------------

# dict_tree(OUT KEY VARIANT HOST): the directory of the tree of VARIANT built
# for HOST, in OUT, and in KEY the name of its fixture (trees/KEY) or empty
# for this tree's own.  The fixtures are made once every row has named what
# it needs built (dict_trees_made).
function(dict_tree out key variant host)
  dict_variant_get(trees_of ${variant} TREES)
  if(trees_of)
    dict_tree(dir name ${trees_of} ${host})
    set(${out} "${dir}" PARENT_SCOPE)
    set(${key} "${name}" PARENT_SCOPE)
    return()
  endif()
  dict_this_host(this)
  if(variant STREQUAL DICT_VARIANT AND host STREQUAL this)
    set(${out} "${PROJECT_BINARY_DIR}" PARENT_SCOPE)
    set(${key} "" PARENT_SCOPE)
    return()
  endif()
  dict_variant_get(preset ${variant} PRESET)
  # build/PRESET-HOST, as the presets name theirs (CMakePresets.json), but
  # the release tree of the machine's own host: build/release.  No tree's
  # own directories (bench/, fuzz/, packages/, ...) have such a name.
  if(preset STREQUAL "release" AND host STREQUAL DICT_DEFAULT_HOST)
    set(dir "${PROJECT_SOURCE_DIR}/build/release")
  else()
    set(dir "${PROJECT_SOURCE_DIR}/build/${preset}-${host}")
  endif()
  if(dir STREQUAL PROJECT_BINARY_DIR)
    message(FATAL_ERROR "the tree of ${variant} for ${host} would be this tree (${dir}), which is ${DICT_VARIANT} for ${this}")
  endif()
  set(${out} "${dir}" PARENT_SCOPE)
  set(${key} "${variant}-${host}" PARENT_SCOPE)
  get_property(known GLOBAL PROPERTY DICT_TREE_KEYS)
  if(NOT "${variant}-${host}" IN_LIST known)
    set_property(GLOBAL APPEND PROPERTY DICT_TREE_KEYS "${variant}-${host}")
    set_property(GLOBAL PROPERTY DICT_TREE_${variant}-${host} "${preset}" "${dir}" "${host}" "${variant}")
  endif()
endfunction()

# dict_builds(ROW TARGET...): the tree of ROW must build these targets.
function(dict_builds row)
  dict_row_get(${row} TREE_KEY)
  if(tree_key)
    set_property(GLOBAL APPEND PROPERTY DICT_TREE_TARGETS_${tree_key} ${ARGN})
  endif()
endfunction()

# dict_trees_made(): the fixture trees/KEY of every tree that a row runs in
# but this one, which configures it from its variant's preset for its host
# and builds what its rows named.
function(dict_trees_made)
  get_property(keys GLOBAL PROPERTY DICT_TREE_KEYS)
  foreach(key IN LISTS keys)
    get_property(tree GLOBAL PROPERTY DICT_TREE_${key})
    list(GET tree 0 preset)
    list(GET tree 1 dir)
    list(GET tree 2 host)
    list(GET tree 3 variant)
    get_property(targets GLOBAL PROPERTY DICT_TREE_TARGETS_${key})
    list(REMOVE_DUPLICATES targets)
    dict_host_get(toolchain ${host} TOOLCHAIN)
    dict_host_fixture(${host})
    # A host whose trees link another host's stub library needs that one.
    dict_host_get(stubs ${host} STUBS)
    set(required "host:${host}")
    if(stubs)
      dict_host_fixture(${stubs})
      list(APPEND required "host:${stubs}")
    endif()
    add_test(NAME "trees/${key}"
      COMMAND sh "${DICT_HARNESS_DIR}/run.sh" "${DICT_HARNESS_OUT}/hosts/${host}.env" -
              sh "${DICT_HARNESS_DIR}/tree.sh" "${preset}" "${dir}" "${host}" "${variant}"
                 "${toolchain}" ${targets})
    set_tests_properties("trees/${key}" PROPERTIES
      FIXTURES_SETUP "tree:${key}" FIXTURES_REQUIRED "${required}"
      LABELS "trees;${host};${variant}" SKIP_RETURN_CODE 77 TIMEOUT 1800 PROCESSORS 2
      COST 100)
  endforeach()
endfunction()

# --- rows -----------------------------------------------------------------------

# dict_run(VARIANT HOST [FROM TREEHOST] SUITE...): the suites of VARIANT on
# HOST, from the tree built for TREEHOST (default: HOST itself).  In a tree
# without the matrix only the rows of its own variant and host are
# registered, on this tree.
function(dict_run variant host)
  cmake_parse_arguments(R "" "FROM" "" ${ARGN})
  set(suites ${R_UNPARSED_ARGUMENTS})
  set(treehost "${host}")
  if(R_FROM)
    set(treehost "${R_FROM}")
  endif()
  if(NOT DICT_MATRIX)
    # Only this tree's own rows, on this tree; a tree configured by hand
    # for the local pseudo-host takes those of the machine's own host.
    dict_this_host(this)
    set(mine "${this}")
    if(mine STREQUAL DICT_LOCAL_HOST)
      set(mine "${DICT_DEFAULT_HOST}")
    endif()
    if(NOT (variant STREQUAL DICT_VARIANT AND treehost STREQUAL mine AND host STREQUAL mine))
      return()
    endif()
    set(host "${this}")
    set(treehost "${this}")
  endif()
  dict_row(row ${variant} ${host} ${treehost})
  set_property(GLOBAL APPEND PROPERTY DICT_ROW_${row}_SUITES ${suites})
  foreach(suite IN LISTS suites)
    if(NOT COMMAND dict_suite_${suite})
      message(FATAL_ERROR "row ${row}: no suite named \"${suite}\" (tests/harness/suites.cmake)")
    endif()
    cmake_language(CALL dict_suite_${suite} "${row}")
  endforeach()
endfunction()

# The fields of a row, each the global property DICT_ROW_<row>_<FIELD>:
#   VARIANT HOST TREEHOST  the row: VARIANT's suites on HOST, from the tree
#                          built for TREEHOST
#   TREE                   that tree; BIN = TREE/tests/bin, its programs
#   TREE_KEY               the name of the tree's fixture (none: this tree)
#   TCLSH                  the host's shell (a command prefix, a list)
#   EXEC                   what runs the host's programs (empty: themselves)
#   EXE                    the suffix of the host's programs
#   TCLSH_RUNNER           the variant's wrapper around the host's shell
#   PROGRAM_RUNNER         the variant's wrapper around the tree's programs
#   SKIP_C                 GoogleTest cases the variant leaves out (a regex)
#   HOSTENV TREEHOSTENV    the files of the host and of the tree's host
#   LABELS FIXTURES        what every test of the row is labelled with and
#                          requires
#   SUITES                 the suites named for it
#   TESTS                  its tests that run in its tree (dict_case)
set(DICT_ROW_FIELDS VARIANT HOST TREEHOST TREE BIN TREE_KEY TCLSH EXEC EXE TCLSH_RUNNER
    PROGRAM_RUNNER SKIP_C HOSTENV TREEHOSTENV LABELS FIXTURES SUITES TESTS)

# dict_row(OUT VARIANT HOST TREEHOST): the row of VARIANT on HOST from the
# tree built for TREEHOST, made once as data; OUT is its name, which is
# also what its tests' names begin with: VARIANT/HOST, or
# VARIANT/TREEHOST@HOST for a tree built for another host than the one it
# runs on.  The rows of each variant are listed in DICT_ROWS_<variant>.
function(dict_row out variant host treehost)
  if(treehost STREQUAL host)
    set(row "${variant}/${host}")
  else()
    set(row "${variant}/${treehost}@${host}")
  endif()
  set(${out} "${row}" PARENT_SCOPE)
  get_property(known GLOBAL PROPERTY DICT_ROWS_${variant})
  if(row IN_LIST known)
    return()
  endif()
  dict_variant_get(tclsh_runner ${variant} TCLSH_RUNNER)  # a clear error for an unknown variant
  dict_host_get(system ${host} SYSTEM)                     # and for an unknown host
  dict_variant_get(program_runner ${variant} PROGRAM_RUNNER)
  dict_variant_get(skip_c ${variant} SKIP_C)
  dict_tree(tree tree_key ${variant} ${treehost})
  set(bin "${tree}/tests/bin")
  set(exe "")
  if(system STREQUAL "Windows")
    set(exe ".exe")
  endif()
  get_property(tclsh GLOBAL PROPERTY DICT_HOST_${host}_TCLSH_CMD)
  get_property(exec GLOBAL PROPERTY DICT_HOST_${host}_EXEC)
  set(hostenv "${DICT_HARNESS_OUT}/hosts/${host}.env")
  set(treehostenv "${DICT_HARNESS_OUT}/hosts/${treehost}.env")
  set(labels "${variant}" "${host}")
  if(NOT treehost STREQUAL host)
    list(APPEND labels "${treehost}")
  endif()
  set(fixtures "")
  foreach(h ${host} ${treehost})
    if(NOT h STREQUAL DICT_LOCAL_HOST)
      list(APPEND fixtures "host:${h}")
    endif()
  endforeach()
  if(tree_key)
    list(APPEND fixtures "tree:${tree_key}")
  endif()
  dict_variant_get(fixture ${variant} FIXTURE)
  list(APPEND fixtures ${fixture})
  list(REMOVE_DUPLICATES fixtures)
  set(suites "")
  set(tests "")
  foreach(field IN LISTS DICT_ROW_FIELDS)
    string(TOLOWER "${field}" var)
    set_property(GLOBAL PROPERTY DICT_ROW_${row}_${field} "${${var}}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY DICT_ROWS_${variant} "${row}")
  dict_host_fixture(${host})
  dict_host_fixture(${treehost})
endfunction()

# dict_row_get(ROW FIELD...): each FIELD of ROW, in the caller's variable
# of that name in lower case (TREE in tree, SKIP_C in skip_c).
function(dict_row_get row)
  foreach(field IN LISTS ARGN)
    string(TOLOWER "${field}" var)
    get_property(value GLOBAL PROPERTY DICT_ROW_${row}_${field})
    set(${var} "${value}" PARENT_SCOPE)
  endforeach()
endfunction()

# dict_variant_trees(OUT VARIANT): TREEHOST=TREE for each tree that the
# rows of VARIANT made so far run in, once each, in the order first named.
function(dict_variant_trees out variant)
  get_property(rows GLOBAL PROPERTY DICT_ROWS_${variant})
  set(trees "")
  foreach(row IN LISTS rows)
    dict_row_get(${row} TREEHOST TREE)
    list(APPEND trees "${treehost}=${tree}")
  endforeach()
  list(REMOVE_DUPLICATES trees)
  set(${out} "${trees}" PARENT_SCOPE)
endfunction()

# dict_case(ROW SUITE CASE [TIMEOUT s] [LABELS l...] [NEEDS fixture...]
#           [SETS_UP fixture] [CLEANS_UP fixture] [WITHOUT fixture...]
#           [LOCK resource...] [NO_TREE] COMMAND cmd...): one test of ROW,
# named ROW/SUITE.CASE.  Its command runs through run.sh for the row's host
# and tree (no tree with NO_TREE, for a test about trees rather than in
# one, which so does not require the tree's fixture either: that would
# build the tree again), with DICT_TEST its name; it requires the row's
# fixtures (but those given as WITHOUT) and those it NEEDS, a host:NAME
# among them provided by the host's fixture (dict_host_fixture).
function(dict_case row suite case)
  cmake_parse_arguments(C "NO_TREE" "TIMEOUT;SETS_UP;CLEANS_UP" "COMMAND;LABELS;NEEDS;WITHOUT;LOCK" ${ARGN})
  dict_row_get(${row} HOST TREEHOST TREE TREE_KEY HOSTENV TREEHOSTENV LABELS FIXTURES)
  set(name "${row}/${suite}.${case}")
  if(NOT C_TIMEOUT)
    set(C_TIMEOUT 300)
  endif()
  list(APPEND fixtures ${C_NEEDS})
  foreach(need IN LISTS C_NEEDS)
    if(need MATCHES "^host:(.+)$")
      dict_host_fixture(${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(C_NO_TREE AND tree_key)
    list(APPEND C_WITHOUT "tree:${tree_key}")
  endif()
  if(C_WITHOUT)
    list(REMOVE_ITEM fixtures ${C_WITHOUT})
  endif()
  set(in "${tree}")
  if(C_NO_TREE)
    set(in -)
  else()
    set_property(GLOBAL APPEND PROPERTY DICT_ROW_${row}_TESTS "${name}")
    if(NOT treehost STREQUAL host)
      list(APPEND in --built-for "${treehostenv}")
    endif()
  endif()
  add_test(NAME "${name}"
    COMMAND sh "${DICT_HARNESS_DIR}/run.sh" "${hostenv}" ${in} ${C_COMMAND})
  set_property(TEST "${name}" PROPERTY LABELS ${suite} ${labels} ${C_LABELS})
  set_property(TEST "${name}" PROPERTY FIXTURES_REQUIRED ${fixtures})
  set_property(TEST "${name}" PROPERTY SKIP_RETURN_CODE 77)
  set_property(TEST "${name}" PROPERTY TIMEOUT ${C_TIMEOUT})
  set_property(TEST "${name}" PROPERTY FIXTURES_SETUP ${C_SETS_UP})
  set_property(TEST "${name}" PROPERTY FIXTURES_CLEANUP ${C_CLEANS_UP})
  set_property(TEST "${name}" PROPERTY RESOURCE_LOCK ${C_LOCK})
  set_property(TEST "${name}" PROPERTY ENVIRONMENT "DICT_TEST=${name}")
endfunction()
