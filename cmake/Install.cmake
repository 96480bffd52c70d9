# The package around the library: the install layout, the pkg-config,
# TEA-style and CMake package files for client extensions, and the manual
# pages.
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
#   share/man/mann/dict.n, share/man/man3/DictObj.3, and beside DictObj.3
#                                  a link to it for each name of its NAME
#                                  section (Tcl_DictObjPut.3, ...)
#
# <pkgdir> is chosen at install time from the prefix in force then (so
# `cmake --install build --prefix P` works on any build): DICT_TCL_PKGDIR
# if set, otherwise the first directory of the host's package path that is
# P/lib or just below it (with the default prefix /usr/local on Debian:
# /usr/local/lib/tcltk), otherwise P/lib.  A stock tclsh finds the package
# there, or with TCLLIBPATH=P/lib.
#
# The kit's files name no directory of the installation: dict.pc's paths
# are relative to its own directory (${pcfiledir}), dictConfig.cmake's to
# its own (PACKAGE_PREFIX_DIR), dictConfig.sh's to dict_BIN_DIR, the
# directory a configure script finds it in.  A prefix moved elsewhere
# still serves all three.  They name the Tcl whose headers and stub
# library a client builds with: here the build's own.
#
# The rules come in components.  `kit` holds what every layout shares; each
# layout's own component holds the package directory and the kit's files
# that name it or a Tcl: `prefix` is the layout above, installed by
# default; the binary packages have layouts of their own
# (cmake/Packaging.cmake), installed only when named.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
include(InstallPackage)

set(DICT_TCL_PKGDIR "" CACHE STRING
  "Directory that receives dict${PROJECT_VERSION}/ (relative to the prefix, or absolute); empty: chosen at install time")
set(DICT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/dict)

# dict_install_layout(COMPONENT c [EXCLUDE_FROM_ALL] [PKGDIR dir] [PCDIR dir]
#                     [FIXED] [UNPACKED] TCL_INCLUDE_DIR d TCL_STUB_LIBRARY f)
# The rules of one layout, in component c:
#   PKGDIR    the package directory, relative to the prefix ("." is the
#             prefix itself) or absolute; none: chosen at install time by
#             the rule above
#   PCDIR     where dict.pc goes (default LIBDIR/pkgconfig)
#   FIXED     the layout has one prefix, which dict.pc names
#   UNPACKED  the layout lies wherever it is unpacked: dictConfig.sh takes
#             its paths from dict_BIN_DIR or dict_PREFIX alone (otherwise,
#             with neither, from the prefix it was installed into, while
#             that holds it)
#   TCL_*     the Tcl headers' directory and stub library that the kit
#             names, absolute or relative to the prefix
# The package directory, dict.pc and dictConfig.sh are written at install
# time (cmake/InstallPackage.cmake); dictConfig.cmake here.
function(dict_install_layout)
  cmake_parse_arguments(L "EXCLUDE_FROM_ALL;FIXED;UNPACKED"
    "COMPONENT;PKGDIR;PCDIR;TCL_INCLUDE_DIR;TCL_STUB_LIBRARY" "" ${ARGN})
  set(rule COMPONENT ${L_COMPONENT})
  if(L_EXCLUDE_FROM_ALL)
    list(APPEND rule EXCLUDE_FROM_ALL)
  endif()
  if(NOT L_PCDIR)
    set(L_PCDIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
  endif()

  # dictConfig.cmake, with the layout's Tcl.
  _dict_below(DICT_KIT_TCL_INCLUDE_DIR "\${PACKAGE_PREFIX_DIR}" "${L_TCL_INCLUDE_DIR}")
  _dict_below(DICT_KIT_TCL_STUB_LIBRARY "\${PACKAGE_PREFIX_DIR}" "${L_TCL_STUB_LIBRARY}")
  set(dir "${PROJECT_BINARY_DIR}/kit/${L_COMPONENT}")
  configure_package_config_file(
    ${PROJECT_SOURCE_DIR}/cmake/dictConfig.cmake.in ${dir}/dictConfig.cmake
    INSTALL_DESTINATION ${DICT_CMAKE_DIR}
    PATH_VARS CMAKE_INSTALL_INCLUDEDIR CMAKE_INSTALL_LIBDIR)
  install(FILES ${dir}/dictConfig.cmake DESTINATION ${DICT_CMAKE_DIR} ${rule})

  # The rest at install time, for the prefix in force then.
  set(args "")
  foreach(option FIXED UNPACKED)
    if(L_${option})
      string(APPEND args " ${option}")
    endif()
  endforeach()
  if(NOT DEFINED L_PKGDIR)
    foreach(path IN LISTS TCL_PACKAGE_PATH)
      string(APPEND args " HOST_PKGPATH [==[${path}]==]")
    endforeach()
  endif()
  foreach(key PKGDIR PCDIR TCL_INCLUDE_DIR TCL_STUB_LIBRARY)
    if(DEFINED L_${key})
      string(APPEND args "\n  ${key} [==[${L_${key}}]==]")
    endif()
  endforeach()
  install(CODE "include([==[${PROJECT_SOURCE_DIR}/cmake/InstallPackage.cmake]==])
dict_install_package(${args}
  VERSION ${PROJECT_VERSION}
  LIBRARY [==[$<TARGET_FILE:dict>]==]
  INDEX [==[${PROJECT_BINARY_DIR}/pkgIndex.tcl]==]
  LIBDIR [==[${CMAKE_INSTALL_LIBDIR}]==]
  INCLUDEDIR [==[${CMAKE_INSTALL_INCLUDEDIR}]==]
  STUB_FILE ${DICT_STUB_FILE}
  STUB_NAME ${DICT_STUB_NAME}
  STAGING [==[${PROJECT_BINARY_DIR}/install-staging/${L_COMPONENT}]==])" ${rule})
endfunction()

# _dict_page_names(OUT PAGE): the names of the manual page PAGE's NAME
# section (the line after `.SH NAME`, up to ` \-`), as Tcl's installManPage
# reads them.
function(_dict_page_names out page)
  file(STRINGS "${page}" lines)
  list(FIND lines ".SH NAME" at)
  if(at LESS 0)
    message(FATAL_ERROR "${page} has no line \".SH NAME\"")
  endif()
  math(EXPR at "${at} + 1")
  list(GET lines ${at} line)
  string(REGEX REPLACE " \\\\-.*" "" line "${line}")
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" names "${line}")
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The manual pages as installed, in PROJECT_BINARY_DIR/man: each page in its
# section's directory and, for every other name of its NAME section, a
# link to it named for that name, as Tcl installs its own pages (so that
# `man Tcl_DictObjPut` finds DictObj.3).  A link is a symbolic one, or on
# Windows, which has none that an unzip makes, a page that includes the
# other (`.so man3/DictObj.3`).
set(_dict_man "${PROJECT_BINARY_DIR}/man")
file(REMOVE_RECURSE "${_dict_man}")
foreach(_dict_page ${PROJECT_SOURCE_DIR}/doc/dict.n ${PROJECT_SOURCE_DIR}/doc/DictObj.3)
  get_filename_component(_dict_file "${_dict_page}" NAME)
  get_filename_component(_dict_base "${_dict_page}" NAME_WE)
  string(REGEX REPLACE "^.*\\." "" _dict_section "${_dict_page}")
  set(_dict_dir "${_dict_man}/man${_dict_section}")
  configure_file("${_dict_page}" "${_dict_dir}/${_dict_file}" COPYONLY)
  _dict_page_names(_dict_names "${_dict_page}")
  list(REMOVE_ITEM _dict_names "${_dict_base}")
  foreach(_dict_name IN LISTS _dict_names)
    if(WIN32)
      file(WRITE "${_dict_dir}/${_dict_name}.${_dict_section}" ".so man${_dict_section}/${_dict_file}\n")
    else()
      file(CREATE_LINK "${_dict_file}" "${_dict_dir}/${_dict_name}.${_dict_section}" SYMBOLIC)
    endif()
  endforeach()
endforeach()

# --- Install rules --------------------------------------------------------

# What every layout has.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/include/dict.h ${PROJECT_BINARY_DIR}/include/dictVersion.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT kit)
install(TARGETS dictstub ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT kit)
# A client asking for 8.5 gets any 8.x from 8.5 on: Tcl's package rule.
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/dictConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/dictConfigVersion.cmake DESTINATION ${DICT_CMAKE_DIR} COMPONENT kit)
install(DIRECTORY "${_dict_man}/" DESTINATION ${CMAKE_INSTALL_MANDIR} COMPONENT kit)

# The layout of `cmake --install`.
if(DICT_TCL_PKGDIR)
  set(_dict_pkgdir PKGDIR "${DICT_TCL_PKGDIR}/dict${PROJECT_VERSION}")
endif()
dict_install_layout(COMPONENT prefix ${_dict_pkgdir}
  TCL_INCLUDE_DIR "${TCL_INCLUDE_DIR}" TCL_STUB_LIBRARY "${TCL_STUB_LIBRARY}")
