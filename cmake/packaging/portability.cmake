# What a shared library asks of the system it is loaded on, and the check
# that the packaged library asks no more than the packages promise: libc
# alone (NEEDED), and glibc symbol versions no newer than a limit of its
# CPU (cmake/Packaging.cmake: 2.4, glibc of 2006, but where a CPU's
# glibc begins later, that version).  A Windows DLL: imports from the
# system DLLs alone (KERNEL32.dll, msvcrt.dll), and exports the public names alone
# (cmake/exports.map).
#
# Included by stage.cmake, or run on its own:
#
#   cmake -DLIBRARY=libdict8.5.3.so|dict853.dll [-DGLIBC_MAX=2.4]
#         [-DOBJDUMP=objdump] [-DREADELF=readelf] -P cmake/packaging/portability.cmake
#
# which prints what the library needs and exits non-zero, naming each
# excess, when it needs more.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.19)
endif()
include("${CMAKE_CURRENT_LIST_DIR}/../exports.cmake")

# dict_library_needs(LIB OBJDUMP READELF NEEDED_VAR VERSIONS_VAR)
# NEEDED_VAR: the NEEDED entries of LIB's dynamic section.
# VERSIONS_VAR: "VERSION SYMBOL" for each undefined dynamic symbol that
# names a version (objdump -T), e.g. "GLIBC_2.4 __stack_chk_fail".
function(dict_library_needs lib objdump readelf needed_var versions_var)
  execute_process(COMMAND "${readelf}" -d "${lib}"
    OUTPUT_VARIABLE _dyn ERROR_VARIABLE _err RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${readelf} -d ${lib} failed: ${_err}")
  endif()
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" _lines "${_dyn}")
  set(_needed "")
  foreach(_line IN LISTS _lines)
    string(REGEX REPLACE ".*\\[([^]]*)\\]$" "\\1" _name "${_line}")
    list(APPEND _needed "${_name}")
  endforeach()

  execute_process(COMMAND "${objdump}" -T "${lib}"
    OUTPUT_VARIABLE _syms ERROR_VARIABLE _err RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${objdump} -T ${lib} failed: ${_err}")
  endif()
  if(NOT _syms MATCHES "DYNAMIC SYMBOL TABLE")
    message(FATAL_ERROR "${objdump} -T ${lib}: no dynamic symbol table")
  endif()
  # Undefined symbols: "<value> <flags> *UND* <size> <version> [<other>]
  # <name>"; the version is "Base" (none), "NAME" or "(NAME)" (hidden);
  # <other> is the symbol's st_other where it is not 0 (0x60 on ppc64el,
  # whose functions have a local entry point).
  string(REGEX MATCHALL "\\*UND\\*[ \t]+[0-9a-fA-F]+[ \t]+[^\n]*" _und "${_syms}")
  set(_versions "")
  foreach(_line IN LISTS _und)
    if(_line MATCHES "^\\*UND\\*[ \t]+[0-9a-fA-F]+[ \t]+\\(?([^ \t()]+)\\)?[ \t]+(0x[0-9a-fA-F]+[ \t]+)?([^ \t]+)")
      if(NOT CMAKE_MATCH_1 STREQUAL "Base")
        list(APPEND _versions "${CMAKE_MATCH_1} ${CMAKE_MATCH_3}")
      endif()
    endif()
  endforeach()
  set(${needed_var} "${_needed}" PARENT_SCOPE)
  set(${versions_var} "${_versions}" PARENT_SCOPE)
endfunction()

# dict_check_portability(LIB GLIBC_MAX OBJDUMP READELF NEWEST_VAR)
# Fails (FATAL_ERROR, naming every excess) unless LIB needs libc.so.6 alone
# and only symbol versions GLIBC_x.y no newer than GLIBC_MAX.  NEWEST_VAR
# receives the newest glibc version it needs (e.g. 2.4).
function(dict_check_portability lib glibc_max objdump readelf newest_var)
  dict_library_needs("${lib}" "${objdump}" "${readelf}" _needed _versions)
  set(_problems "")
  foreach(_name IN LISTS _needed)
    if(NOT _name STREQUAL "libc.so.6")
      list(APPEND _problems "NEEDED ${_name} (only libc.so.6 may be)")
    endif()
  endforeach()
  if(NOT _needed)
    list(APPEND _problems "no NEEDED entry at all (libc.so.6 expected)")
  endif()
  set(_newest "")
  foreach(_entry IN LISTS _versions)
    separate_arguments(_pair UNIX_COMMAND "${_entry}")
    list(GET _pair 0 _version)
    list(GET _pair 1 _symbol)
    if(_version MATCHES "^GLIBC_([0-9]+(\\.[0-9]+)*)$")
      set(_v "${CMAKE_MATCH_1}")
      if(_v VERSION_GREATER glibc_max)
        list(APPEND _problems "${_symbol} needs ${_version}, newer than GLIBC_${glibc_max}")
      endif()
      if(NOT _newest OR _v VERSION_GREATER _newest)
        set(_newest "${_v}")
      endif()
    else()
      list(APPEND _problems "${_symbol} needs ${_version}, which is no glibc release")
    endif()
  endforeach()
  get_filename_component(_file "${lib}" NAME)
  if(_problems)
    list(JOIN _problems "\n  " _text)
    message(FATAL_ERROR "${_file} needs more of the system than the packages promise "
      "(libc.so.6 alone, glibc symbol versions up to ${glibc_max}):\n  ${_text}")
  endif()
  message(STATUS "${_file}: NEEDED ${_needed} only; newest symbol version GLIBC_${_newest} "
    "(limit ${glibc_max})")
  set(${newest_var} "${_newest}" PARENT_SCOPE)
endfunction()

# dict_check_dll_portability(DLL OBJDUMP): fails (FATAL_ERROR, naming
# every excess) unless the DLL imports from KERNEL32.dll and msvcrt.dll
# alone and its export table holds the public names and no other.
function(dict_check_dll_portability dll objdump)
  execute_process(COMMAND "${objdump}" -p "${dll}"
    OUTPUT_VARIABLE _tables ERROR_VARIABLE _err RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0 OR NOT _tables MATCHES "Ordinal/Name Pointer")
    message(FATAL_ERROR "${objdump} -p ${dll}: no export table read (${_err})")
  endif()
  # One list element a line; brackets, which would bind list elements
  # together, written as <>.
  string(REPLACE "[" "<" _tables "${_tables}")
  string(REPLACE "]" ">" _tables "${_tables}")
  string(REPLACE ";" "," _tables "${_tables}")
  string(REPLACE "\n" ";" _lines "${_tables}")
  # "DLL Name: X" heads each DLL imported from; the export table lists
  # "<i> name" lines after its heading, up to a blank line.
  set(_dlls "")
  set(_exported "")
  set(_in_exports FALSE)
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^[ \t]*DLL Name: (.+)$")
      list(APPEND _dlls "${CMAKE_MATCH_1}")
    elseif(_line MATCHES "^<Ordinal/Name Pointer> Table")
      set(_in_exports TRUE)
    elseif(_in_exports AND _line MATCHES "^[ \t]*<[ 0-9]+> (.+)$")
      list(APPEND _exported "${CMAKE_MATCH_1}")
    else()
      set(_in_exports FALSE)
    endif()
  endforeach()
  dict_public_names(_public)

  set(_problems "")
  foreach(_dll IN LISTS _dlls)
    string(TOLOWER "${_dll}" _lower)
    if(NOT _lower MATCHES "^(kernel32|msvcrt)\\.dll$")
      list(APPEND _problems "imports from ${_dll} (only KERNEL32.dll and msvcrt.dll may be)")
    endif()
  endforeach()
  foreach(_name IN LISTS _exported)
    if(NOT _name IN_LIST _public)
      list(APPEND _problems "exports ${_name}, which is no public name")
    endif()
  endforeach()
  foreach(_name IN LISTS _public)
    if(NOT _name IN_LIST _exported)
      list(APPEND _problems "does not export the public name ${_name}")
    endif()
  endforeach()
  get_filename_component(_file "${dll}" NAME)
  if(_problems)
    list(JOIN _problems "\n  " _text)
    message(FATAL_ERROR "${_file} needs or shows more than the packages promise "
      "(imports from system DLLs alone, exports the public names alone):\n  ${_text}")
  endif()
  list(JOIN _dlls ", " _dlls)
  list(LENGTH _exported _count)
  message(STATUS "${_file}: imports from ${_dlls} only; exports the ${_count} public names")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT LIBRARY)
    message(FATAL_ERROR "usage: cmake -DLIBRARY=lib.so [-DGLIBC_MAX=2.4] -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  if(NOT GLIBC_MAX)
    set(GLIBC_MAX 2.4)
  endif()
  if(NOT OBJDUMP)
    set(OBJDUMP objdump)
  endif()
  if(NOT READELF)
    set(READELF readelf)
  endif()
  if(LIBRARY MATCHES "\\.dll$")
    dict_check_dll_portability("${LIBRARY}" "${OBJDUMP}")
  else()
    dict_check_portability("${LIBRARY}" "${GLIBC_MAX}" "${OBJDUMP}" "${READELF}" _newest)
  endif()
endif()
