# Locates the host interpreter's development files through its tclConfig.sh
# and defines the imported target Tcl::stub (headers + stub library).
#
# TCL_CONFIG_SH may be set, as a cache variable (a toolchain file does, for
# another architecture) or, for a tree that has none yet, in the
# environment; otherwise the tclsh on PATH tells where its library
# directory is -- but not in a cross build, where that tclsh is this
# machine's, not the target's.
#
# TCL_STUB_CONFIG_SH, when set, is the tclConfig.sh of another Tcl for the
# same CPU whose stub library is linked instead of the host's own (the
# headers stay the host's).  Debian's libtclstub8.6.a for arm64 and armhf
# is built with the stack protector, whose guard lives in the dynamic
# loader there: a library linked with it needs ld-linux as well as libc,
# and one linked with Tcl 8.4.20's stub library needs libc alone.

# A tclConfig.sh is kept in the cache only once it has proved to be one,
# with the headers and the stub library that it names.  A wrong one is
# reported, naming it and how it was given, and forgotten: TCL_CONFIG_SH
# (and TCL_STUB_CONFIG_SH) go back to the last values that worked in this
# tree, or are unset, so that the next run -- with the right value, or
# with none -- starts as if the wrong one had never been given.
set(_tcl_config_doc "tclConfig.sh of the host")
set(_tcl_stub_config_doc
  "tclConfig.sh of another Tcl for the same CPU whose stub library to link (empty: the host's own)")
set(TCL_CONFIG_SH "" CACHE FILEPATH "${_tcl_config_doc}")   # a relative -D value made absolute
set(TCL_STUB_CONFIG_SH "" CACHE FILEPATH "${_tcl_stub_config_doc}")

# dict_tcl_refuse(TEXT...): stops the configuration with TEXT, after
# putting both variables back to their last good values.
function(dict_tcl_refuse)
  if(DICT_GOOD_TCL_CONFIG_SH AND NOT DICT_GOOD_TCL_CONFIG_SH STREQUAL TCL_CONFIG_SH)
    set(TCL_CONFIG_SH "${DICT_GOOD_TCL_CONFIG_SH}" CACHE FILEPATH "${_tcl_config_doc}" FORCE)
    list(APPEND ARGN "  Until then this tree keeps the one it was configured with, "
      "${DICT_GOOD_TCL_CONFIG_SH}.")
  else()
    unset(TCL_CONFIG_SH CACHE)
    unset(DICT_GOOD_TCL_CONFIG_SH CACHE)
  endif()
  set(TCL_STUB_CONFIG_SH "${DICT_GOOD_TCL_STUB_CONFIG_SH}" CACHE FILEPATH
    "${_tcl_stub_config_doc}" FORCE)
  string(CONCAT text ${ARGN})
  message(FATAL_ERROR "${text}")
endfunction()

set(_tcl_what_to_do "Set TCL_CONFIG_SH (cmake -DTCL_CONFIG_SH=FILE, or in the environment) "
  "to the tclConfig.sh of the Tcl to build against, or leave it unset to use that of the "
  "tclsh on PATH: Debian's Tcl 8.6 has /usr/lib/tcl8.6/tclConfig.sh, from the package "
  "tcl8.6-dev (or tcl-dev).")

# dict_tcl_check_config(FILE HOW OUT): FILE, given as HOW, is a
# tclConfig.sh: OUT is set to it, or, for one that sets nothing but sources
# another tclConfig.sh (Debian's /usr/lib/tcl8.6/tclConfig.sh sources the
# one of its multiarch directory), to that other.  One under the harness's hosts directory is a
# host that its test makes.
function(dict_tcl_check_config file how out)
  set(hosts "${DICT_HOSTS_DIR}")
  if(NOT hosts)
    set(hosts "${PROJECT_SOURCE_DIR}/build/hosts")
  endif()
  string(FIND "${file}" "${hosts}/" at)
  set(host_hint "")
  if(at EQUAL 0 AND file MATCHES "/([^/]+)/lib/tclConfig\\.sh$")
    set(host_hint "  It is the harness's host ${CMAKE_MATCH_1}, which its test makes: "
      "sh tests/run-all.sh -R '^hosts/${CMAKE_MATCH_1}$'.")
  endif()
  if(NOT EXISTS "${file}")
    dict_tcl_refuse("${how} is ${file}, which does not exist.  " ${_tcl_what_to_do} ${host_hint})
  elseif(IS_DIRECTORY "${file}")
    set(inside "")
    if(EXISTS "${file}/tclConfig.sh")
      set(inside " (${file}/tclConfig.sh is there)")
    endif()
    dict_tcl_refuse("${how} is ${file}, a directory: it names the file tclConfig.sh "
      "itself${inside}.  " ${_tcl_what_to_do})
  endif()
  file(STRINGS "${file}" version REGEX "^TCL_VERSION=" LIMIT_COUNT 1)
  file(STRINGS "${file}" sourced REGEX "^\\. +.*/tclConfig\\.sh$" LIMIT_COUNT 1)
  if(NOT version AND sourced)
    string(REGEX REPLACE "^\\. +" "" sourced "${sourced}")
    execute_process(COMMAND sh -c "echo ${sourced}" OUTPUT_VARIABLE sourced
      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    dict_tcl_check_config("${sourced}" "${how} (${file}, which sources it)" sourced)
    set(${out} "${sourced}" PARENT_SCOPE)
  elseif(NOT version)
    dict_tcl_refuse("${how} is ${file}, which is no tclConfig.sh (it sets no "
      "TCL_VERSION).  " ${_tcl_what_to_do})
  else()
    set(${out} "${file}" PARENT_SCOPE)
  endif()
endfunction()

if(TCL_CONFIG_SH)
  set(_tcl_given "${TCL_CONFIG_SH}")
  set(_tcl_how "TCL_CONFIG_SH")
  if(NOT "$ENV{TCL_CONFIG_SH}" STREQUAL "" AND NOT "$ENV{TCL_CONFIG_SH}" STREQUAL TCL_CONFIG_SH)
    message(WARNING "TCL_CONFIG_SH in the environment ($ENV{TCL_CONFIG_SH}) is not used: this "
      "tree is configured with ${TCL_CONFIG_SH}; give -DTCL_CONFIG_SH=$ENV{TCL_CONFIG_SH} to change it.")
  endif()
elseif(NOT "$ENV{TCL_CONFIG_SH}" STREQUAL "")
  get_filename_component(_tcl_given "$ENV{TCL_CONFIG_SH}" ABSOLUTE BASE_DIR "$ENV{PWD}")
  set(_tcl_how "TCL_CONFIG_SH in the environment")
elseif(CMAKE_SYSTEM_NAME STREQUAL "Windows" AND NOT CMAKE_HOST_WIN32)
  # A Windows build on another system: the tclsh on PATH is no Windows Tcl.
  message(FATAL_ERROR "a build for Windows needs the tclConfig.sh of a Windows Tcl: set "
    "TCL_CONFIG_SH (the Tcl 8.4.20 hosts have one: sh tests/hosts/tcl84-windows.sh "
    "build/hosts/tcl8.4-win64 win64 makes build/hosts/tcl8.4-win64/lib/tclConfig.sh)")
elseif(CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "A build for ${CMAKE_SYSTEM_PROCESSOR} needs the tclConfig.sh of a Tcl "
    "for that CPU: set TCL_CONFIG_SH (the hosts of tests/hosts/hosts.cmake have one each)")
else()
  # The tclsh on PATH tells where its library directory is; Debian's
  # directories are searched too.
  find_program(TCLSH_FOR_CONFIG NAMES tclsh tclsh8.6 tclsh8.5 tclsh8.4)
  set(_tcl_libdir "")
  if(TCLSH_FOR_CONFIG)
    execute_process(
      COMMAND ${TCLSH_FOR_CONFIG}
      INPUT_FILE ${CMAKE_CURRENT_LIST_DIR}/print-libdir.tcl
      OUTPUT_VARIABLE _tcl_libdir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  set(_tcl_searched "")
  if(_tcl_libdir)
    list(APPEND _tcl_searched ${_tcl_libdir} ${_tcl_libdir}/tcl8.6 ${_tcl_libdir}/tcl8.5)
  endif()
  foreach(_tcl_version 8.6 8.5 8.4)
    list(APPEND _tcl_searched
      /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/tcl${_tcl_version} /usr/lib/tcl${_tcl_version})
  endforeach()
  list(APPEND _tcl_searched /usr/local/lib)
  list(REMOVE_DUPLICATES _tcl_searched)
  find_file(_tcl_found tclConfig.sh PATHS ${_tcl_searched} NO_DEFAULT_PATH)
  set(_tcl_given "${_tcl_found}")
  unset(_tcl_found CACHE)
  set(_tcl_how "the tclConfig.sh found")
  if(NOT _tcl_given)
    if(TCLSH_FOR_CONFIG)
      set(_tcl_shell "the tclsh on PATH, ${TCLSH_FOR_CONFIG}, has its library in ${_tcl_libdir}")
    else()
      set(_tcl_shell "there is no tclsh on PATH (Debian: tcl8.6)")
    endif()
    list(JOIN _tcl_searched ", " _tcl_searched)
    dict_tcl_refuse("No tclConfig.sh found: ${_tcl_shell}, and none of ${_tcl_searched} has "
      "one.  It comes with Tcl's development files (tclConfig.sh, tcl.h, the stub library): "
      "install them -- on Debian apt-get install tcl8.6-dev (or tcl-dev) -- or set "
      "TCL_CONFIG_SH to the tclConfig.sh of the Tcl to build against.")
  endif()
endif()
dict_tcl_check_config("${_tcl_given}" "${_tcl_how}" _tcl_given)

# tcl_read_config(FILE PREFIX): each VAR='value' line of the shell
# fragment FILE as the variable PREFIX_VAR.  A value may name a variable
# set earlier in the same file, as 8.4 writes its library names:
# TCL_STUB_LIB_PATH='.../libtclstub8.4${TCL_DBGX}.a'.  Such references are
# expanded as the shell would.
function(tcl_read_config file prefix)
  file(STRINGS "${file}" _lines REGEX "^TCL_[A-Z_]+=")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^(TCL_[A-Z_]+)='?([^']*)'?$")
      set(_name "${CMAKE_MATCH_1}")
      set(_value "${CMAKE_MATCH_2}")
      string(REGEX MATCHALL "\\$\\{TCL_[A-Z_]+\\}" _refs "${_value}")
      foreach(_ref IN LISTS _refs)
        string(REGEX REPLACE "^\\$\\{(.*)\\}$" "\\1" _refname "${_ref}")
        string(REPLACE "${_ref}" "${${prefix}_${_refname}}" _value "${_value}")
      endforeach()
      set(${prefix}_${_name} "${_value}")
      set(${prefix}_${_name} "${_value}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()
tcl_read_config("${_tcl_given}" HOST)

string(REGEX REPLACE "^-I" "" TCL_INCLUDE_DIR "${HOST_TCL_INCLUDE_SPEC}")
if(TCL_STUB_CONFIG_SH)
  dict_tcl_check_config("${TCL_STUB_CONFIG_SH}" TCL_STUB_CONFIG_SH _tcl_stub_config)
  tcl_read_config("${_tcl_stub_config}" STUBS)
  set(TCL_STUB_LIBRARY "${STUBS_TCL_STUB_LIB_PATH}")
else()
  set(TCL_STUB_LIBRARY "${HOST_TCL_STUB_LIB_PATH}")
endif()
set(TCL_HOST_VERSION "${HOST_TCL_VERSION}")
# The shared library of the host, for test programs that embed it.
set(TCL_SHARED_LIBRARY "${HOST_TCL_EXEC_PREFIX}/lib/${HOST_TCL_LIB_FILE}")
if(NOT EXISTS "${TCL_SHARED_LIBRARY}")
  get_filename_component(_stubdir "${HOST_TCL_STUB_LIB_PATH}" DIRECTORY)
  set(TCL_SHARED_LIBRARY "${_stubdir}/${HOST_TCL_LIB_FILE}")
endif()
# The host's own shell, where it has one (not for another architecture,
# whose tclsh cannot run beside the native one).
set(TCL_HOST_TCLSH "${HOST_TCL_EXEC_PREFIX}/bin/tclsh${TCL_HOST_VERSION}")
if(WIN32)
  # Windows: tclsh84.exe, and tcl84.dll beside it, which programs reach
  # through the import library that TCL_LIB_FILE names (libtcl84.a).
  string(REPLACE "." "" _nodot "${TCL_HOST_VERSION}")
  set(TCL_HOST_TCLSH "${HOST_TCL_EXEC_PREFIX}/bin/tclsh${_nodot}.exe")
  set(TCL_SHARED_DLL "${HOST_TCL_EXEC_PREFIX}/bin/tcl${_nodot}.dll")
endif()
# Where the host looks for packages (the default install prefix's lib), as
# a list.  Its words are separated by spaces, or (Tcl 8.6.16 and later, as
# in Debian 13) by colons.
set(TCL_PACKAGE_PATH "${HOST_TCL_PACKAGE_PATH}")
if(NOT WIN32)
  string(REPLACE ":" " " TCL_PACKAGE_PATH "${TCL_PACKAGE_PATH}")
endif()
separate_arguments(TCL_PACKAGE_PATH UNIX_COMMAND "${TCL_PACKAGE_PATH}")

if(NOT EXISTS "${TCL_INCLUDE_DIR}/tcl.h")
  dict_tcl_refuse("${_tcl_how} is ${_tcl_given}, whose headers directory ${TCL_INCLUDE_DIR} "
    "(TCL_INCLUDE_SPEC) has no tcl.h: Tcl's development files are not all installed "
    "(Debian: tcl8.6-dev).  " ${_tcl_what_to_do})
endif()
if(NOT EXISTS "${TCL_STUB_LIBRARY}")
  if(TCL_STUB_CONFIG_SH)
    set(_tcl_from "TCL_STUB_CONFIG_SH, ${TCL_STUB_CONFIG_SH},")
  else()
    set(_tcl_from "${_tcl_how}, ${_tcl_given},")
  endif()
  dict_tcl_refuse("${_tcl_from} names the stub library ${TCL_STUB_LIBRARY} "
    "(TCL_STUB_LIB_PATH), which does not exist.  " ${_tcl_what_to_do})
endif()
# Good: kept, and remembered as the values to go back to.
set(TCL_CONFIG_SH "${_tcl_given}" CACHE FILEPATH "${_tcl_config_doc}" FORCE)
set(DICT_GOOD_TCL_CONFIG_SH "${TCL_CONFIG_SH}" CACHE INTERNAL "")
set(DICT_GOOD_TCL_STUB_CONFIG_SH "${TCL_STUB_CONFIG_SH}" CACHE INTERNAL "")
message(STATUS "Tcl ${TCL_HOST_VERSION}: ${TCL_INCLUDE_DIR}, ${TCL_STUB_LIBRARY}")

add_library(Tcl::stub STATIC IMPORTED)
set_target_properties(Tcl::stub PROPERTIES
  IMPORTED_LOCATION "${TCL_STUB_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${TCL_INCLUDE_DIR}"
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${TCL_INCLUDE_DIR}")

add_library(Tcl::shared SHARED IMPORTED)
set_target_properties(Tcl::shared PROPERTIES
  IMPORTED_LOCATION "${TCL_SHARED_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${TCL_INCLUDE_DIR}"
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${TCL_INCLUDE_DIR}")
if(WIN32)
  set_target_properties(Tcl::shared PROPERTIES
    IMPORTED_LOCATION "${TCL_SHARED_DLL}" IMPORTED_IMPLIB "${TCL_SHARED_LIBRARY}")
endif()
