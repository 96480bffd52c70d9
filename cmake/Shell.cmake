# `cmake --build <dir> --target shell`: an interactive shell with this
# build's package already required (cmake/shell.tcl).  The shell is the
# Tcl the tree was built against (its tclsh, or the one on PATH); for a
# tree built with a toolchain file, for another CPU or system, whose
# library that tclsh cannot load, it is the shell of the tree's host
# (tests/harness/harness.cmake, dict_this_host), under its emulator when it
# has one.  Included by tests/CMakeLists.txt, once the hosts are described.

if(CMAKE_TOOLCHAIN_FILE)
  dict_this_host(_dict_shell_host)
  get_property(_dict_shell_tclsh GLOBAL PROPERTY DICT_HOST_${_dict_shell_host}_TCLSH_CMD)
  dict_host_get(_dict_shell_state ${_dict_shell_host} STATE)
else()
  set(_dict_shell_host "Tcl ${TCL_HOST_VERSION}")
  dict_host_get(_dict_shell_tclsh ${DICT_LOCAL_HOST} TCLSH)
  set(_dict_shell_state -)   # no state: always here
endif()
if(_dict_shell_tclsh)
  add_custom_target(shell
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/shell.sh "${_dict_shell_host}" "${_dict_shell_state}"
            "${PROJECT_BINARY_DIR}" "${_dict_shell_tclsh}" ${CMAKE_CURRENT_LIST_DIR}/shell.tcl
    DEPENDS dict
    USES_TERMINAL
    COMMENT "The shell of ${_dict_shell_host} with package dict from ${PROJECT_BINARY_DIR}")
endif()
