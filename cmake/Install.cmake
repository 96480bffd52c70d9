# The package around the library: the install layout, the pkg-config,
# TEA-style and CMake package files for client extensions, the manual pages,
# and the `shell` target.
#
# Layout under the install prefix P, with V the project version (the
# binaries' names as CMakeLists.txt gives them; on Windows dictV.dll and
# libdictstubV.a carry only the digits of V):
#   <pkgdir>/dictV/                libdictV.so and its pkgIndex.tcl
#   include/dict.h, dictVersion.h  public headers
#   lib/libdictstubV.a             client stub library
#   lib/dictConfig.sh              TEA-style description for configure scripts
#   lib/pkgconfig/dict.pc          pkg-config file
#   lib/cmake/dict/                dictConfig.cmake, dictConfigVersion.cmake
#   share/man/mann/dict.n, share/man/man3/DictObj.3
#
# <pkgdir> is chosen at install time from the prefix in force then (so
# `cmake --install build --prefix P` works on any build): DICT_TCL_PKGDIR
# if set, otherwise the first directory of the host's package path that is
# P/lib or just below it (with the default prefix /usr/local on Debian:
# /usr/local/lib/tcltk), otherwise P/lib.  A stock tclsh finds the package
# there, or with TCLLIBPATH=P/lib.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(DICT_TCL_PKGDIR "" CACHE STRING
  "Directory that receives dict${PROJECT_VERSION}/ (relative to the prefix, or absolute); empty: chosen at install time")

# --- Install rules --------------------------------------------------------

install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/include/dict.h ${PROJECT_BINARY_DIR}/include/dictVersion.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS dictstub ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The Tcl package directory and the description files that name install
# paths are written by a script run at install time (see above).
separate_arguments(_dict_host_pkgpath UNIX_COMMAND "${TCL_PACKAGE_PATH}")
install(CODE "
set(DICT_VERSION \"${PROJECT_VERSION}\")
set(DICT_LIBRARY \"$<TARGET_FILE:dict>\")
set(DICT_INDEX \"${PROJECT_BINARY_DIR}/pkgIndex.tcl\")
set(DICT_TCL_PKGDIR \"${DICT_TCL_PKGDIR}\")
set(DICT_HOST_PKGPATH \"${_dict_host_pkgpath}\")
set(DICT_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
set(DICT_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
set(DICT_STUB_FILE \"${DICT_STUB_FILE}\")
set(DICT_STUB_NAME \"${DICT_STUB_NAME}\")
set(DICT_TCL_INCLUDE_DIR \"${TCL_INCLUDE_DIR}\")
set(DICT_TCL_STUB_LIBRARY \"${TCL_STUB_LIBRARY}\")
set(DICT_PC_IN \"${CMAKE_CURRENT_SOURCE_DIR}/cmake/dict.pc.in\")
set(DICT_SH_IN \"${CMAKE_CURRENT_SOURCE_DIR}/cmake/dictConfig.sh.in\")
set(DICT_STAGING \"${PROJECT_BINARY_DIR}/install-staging\")
")
install(SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/cmake/InstallPackage.cmake)

# CMake package: relocatable, found through find_package(dict).
set(DICT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/dict)
configure_package_config_file(
  ${CMAKE_CURRENT_SOURCE_DIR}/cmake/dictConfig.cmake.in
  ${PROJECT_BINARY_DIR}/dictConfig.cmake
  INSTALL_DESTINATION ${DICT_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR CMAKE_INSTALL_LIBDIR)
# A client asking for 8.5 gets any 8.x from 8.5 on: Tcl's package rule.
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/dictConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/dictConfig.cmake
  ${PROJECT_BINARY_DIR}/dictConfigVersion.cmake
  DESTINATION ${DICT_CMAKE_DIR})


install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/doc/dict.n
  DESTINATION ${CMAKE_INSTALL_MANDIR}/mann)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/doc/DictObj.3
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)

# --- Interactive shell ----------------------------------------------------

# `cmake --build <dir> --target shell`: a tclsh with this build's package
# already required.  The host's shell of another CPU runs under the
# emulator of the toolchain (CMAKE_CROSSCOMPILING_EMULATOR).
if(EXISTS "${TCL_HOST_TCLSH}")
  set(DICT_SHELL_TCLSH "${TCL_HOST_TCLSH}")
else()
  find_program(DICT_SHELL_TCLSH NAMES tclsh tclsh8.6 tclsh8.5 tclsh8.4)
endif()
if(DICT_SHELL_TCLSH)
  add_custom_target(shell
    COMMAND ${CMAKE_COMMAND} -E env "TCLLIBPATH=${PROJECT_BINARY_DIR}"
            ${CMAKE_CROSSCOMPILING_EMULATOR} ${DICT_SHELL_TCLSH} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/shell.tcl
    DEPENDS dict
    USES_TERMINAL
    COMMENT "tclsh with package dict from ${PROJECT_BINARY_DIR}")
endif()
