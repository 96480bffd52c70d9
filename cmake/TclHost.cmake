# Locates the host interpreter's development files through its tclConfig.sh
# and defines the imported target Tcl::stub (headers + stub library).
#
# TCL_CONFIG_SH may be set, as a cache variable (a toolchain file does, for
# another architecture) or in the environment; otherwise the tclsh on PATH
# tells where its library directory is -- but not in a cross build, where
# that tclsh is this machine's, not the target's.
#
# TCL_STUB_CONFIG_SH, when set, is the tclConfig.sh of another Tcl for the
# same CPU whose stub library is linked instead of the host's own (the
# headers stay the host's).  Debian's libtclstub8.6.a for arm64 and armhf
# is built with the stack protector, whose guard lives in the dynamic
# loader there: a library linked with it needs ld-linux as well as libc,
# and one linked with Tcl 8.4.20's stub library needs libc alone.

if(NOT TCL_CONFIG_SH AND DEFINED ENV{TCL_CONFIG_SH})
  set(TCL_CONFIG_SH "$ENV{TCL_CONFIG_SH}" CACHE FILEPATH "tclConfig.sh of the host")
endif()
if(NOT TCL_CONFIG_SH AND CMAKE_SYSTEM_NAME STREQUAL "Windows" AND NOT CMAKE_HOST_WIN32)
  # A Windows build on another system: the tclsh on PATH is no Windows Tcl.
  message(FATAL_ERROR "a build for Windows needs the tclConfig.sh of a Windows Tcl: set "
    "TCL_CONFIG_SH (the Tcl 8.4.20 hosts have one: sh tests/hosts/tcl84-windows.sh "
    "build/hosts/tcl8.4-win64 win64 makes build/hosts/tcl8.4-win64/lib/tclConfig.sh)")
endif()
if(NOT TCL_CONFIG_SH AND CMAKE_CROSSCOMPILING)
  message(FATAL_ERROR "A build for ${CMAKE_SYSTEM_PROCESSOR} needs the tclConfig.sh of a Tcl "
    "for that CPU: set TCL_CONFIG_SH (the hosts of tests/hosts/hosts.cmake have one each)")
endif()
if(NOT TCL_CONFIG_SH)
  find_program(TCLSH_FOR_CONFIG NAMES tclsh tclsh8.6 tclsh8.5 tclsh8.4)
  if(TCLSH_FOR_CONFIG)
    execute_process(
      COMMAND ${TCLSH_FOR_CONFIG}
      INPUT_FILE ${CMAKE_CURRENT_LIST_DIR}/print-libdir.tcl
      OUTPUT_VARIABLE _tcl_libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  find_file(TCL_CONFIG_SH tclConfig.sh
    PATHS ${_tcl_libdir} ${_tcl_libdir}/tcl8.6 ${_tcl_libdir}/tcl8.5
          /usr/lib/tcl8.6 /usr/lib/tcl8.5 /usr/lib/tcl8.4 /usr/local/lib
    NO_DEFAULT_PATH)
endif()
if(NOT TCL_CONFIG_SH OR NOT EXISTS "${TCL_CONFIG_SH}")
  message(FATAL_ERROR "tclConfig.sh not found; set TCL_CONFIG_SH")
endif()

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
tcl_read_config("${TCL_CONFIG_SH}" HOST)

string(REGEX REPLACE "^-I" "" TCL_INCLUDE_DIR "${HOST_TCL_INCLUDE_SPEC}")
set(TCL_STUB_CONFIG_SH "" CACHE FILEPATH
  "tclConfig.sh of another Tcl for the same CPU whose stub library to link (empty: the host's own)")
if(TCL_STUB_CONFIG_SH)
  if(NOT EXISTS "${TCL_STUB_CONFIG_SH}")
    message(FATAL_ERROR "TCL_STUB_CONFIG_SH names ${TCL_STUB_CONFIG_SH}, which does not exist")
  endif()
  tcl_read_config("${TCL_STUB_CONFIG_SH}" STUBS)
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
# Where the host looks for packages (the default install prefix's lib).
set(TCL_PACKAGE_PATH "${HOST_TCL_PACKAGE_PATH}")

if(NOT EXISTS "${TCL_INCLUDE_DIR}/tcl.h" OR NOT EXISTS "${TCL_STUB_LIBRARY}")
  message(FATAL_ERROR "Tcl headers or stub library missing (from ${TCL_CONFIG_SH} ${TCL_STUB_CONFIG_SH})")
endif()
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
