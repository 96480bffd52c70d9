# Included right after project(dict) by cmake/toolchain-i386.cmake: builds
# the host shell (hostshell.c, linked to the i386 libtcl) and makes it the
# interpreter of the script tests, unless DICT_TCLSH was given.

add_executable(dict_hostshell ${CMAKE_CURRENT_LIST_DIR}/hostshell.c)
set_target_properties(dict_hostshell PROPERTIES
  OUTPUT_NAME hostshell
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/i386)
# Tcl::shared comes from cmake/TclHost.cmake, included later in this
# directory; link once it exists.
cmake_language(DEFER CALL target_link_libraries dict_hostshell PRIVATE Tcl::shared)
set(DICT_TCLSH "${CMAKE_BINARY_DIR}/tests/i386/hostshell"
    CACHE STRING "tclsh (or a host shell) that runs the script tests")
