# Install-time part of a layout's install rules (cmake/Install.cmake,
# dict_install_layout): dict_install_package() installs, for the prefix in
# force now, the package directory (the library and its pkgIndex.tcl) and
# the kit's files that name it, dict.pc and dictConfig.sh.  file(INSTALL)
# applies DESTDIR and records the manifest.
include_guard(GLOBAL)
set(_dict_templates "${CMAKE_CURRENT_LIST_DIR}")

# dict_install_package(VERSION v LIBRARY file INDEX file LIBDIR dir
#   INCLUDEDIR dir PCDIR dir STUB_FILE f STUB_NAME n STAGING dir
#   TCL_INCLUDE_DIR d TCL_STUB_LIBRARY f [FIXED] [UNPACKED]
#   [PKGDIR dir | HOST_PKGPATH dir...])
# See dict_install_layout for the layout's keys; with no PKGDIR the
# package directory is chosen from the host's package path HOST_PKGPATH.
function(dict_install_package)
  cmake_parse_arguments(P "FIXED;UNPACKED"
    "VERSION;LIBRARY;INDEX;PKGDIR;LIBDIR;INCLUDEDIR;PCDIR;STUB_FILE;STUB_NAME;STAGING;TCL_INCLUDE_DIR;TCL_STUB_LIBRARY"
    "HOST_PKGPATH" ${ARGN})
  get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)

  if(NOT DEFINED P_PKGDIR)
    _dict_chosen_pkgdir(pkgdir "${prefix}" "${P_VERSION}" "${P_HOST_PKGPATH}")
  else()
    get_filename_component(pkgdir "${P_PKGDIR}" ABSOLUTE BASE_DIR "${prefix}")
  endif()
  message(STATUS "Tcl package directory: ${pkgdir}")
  file(INSTALL DESTINATION "${pkgdir}" TYPE SHARED_LIBRARY FILES "${P_LIBRARY}")
  file(INSTALL DESTINATION "${pkgdir}" TYPE FILE FILES "${P_INDEX}")

  # The package directory as the kit's files name it: relative to the
  # prefix when it lies there.
  file(RELATIVE_PATH rel_pkgdir "${prefix}" "${pkgdir}")
  if(rel_pkgdir STREQUAL "")
    set(rel_pkgdir .)
  elseif(rel_pkgdir MATCHES "^\\.\\.(/|$)")
    set(rel_pkgdir "${pkgdir}")
  endif()

  # dict.pc: its prefix is where it lies, PCDIR up (or, FIXED, the prefix).
  if(P_FIXED)
    set(pc_prefix "${prefix}")
  else()
    _dict_up(up "${P_PCDIR}")
    set(pc_prefix "\${pcfiledir}/${up}")
  endif()
  _dict_below(pc_libdir "\${prefix}" "${P_LIBDIR}")
  _dict_below(pc_includedir "\${prefix}" "${P_INCLUDEDIR}")
  _dict_below(pc_pkgdir "\${prefix}" "${rel_pkgdir}")
  _dict_below(pc_tclincludedir "\${prefix}" "${P_TCL_INCLUDE_DIR}")
  _dict_below(pc_tclstublib "\${prefix}" "${P_TCL_STUB_LIBRARY}")

  # dictConfig.sh: its paths are below dict_PREFIX, which is dict_BIN_DIR
  # (the directory of the file) LIBDIR up; with neither given, unless
  # UNPACKED, the prefix it was installed into, while that holds it.
  _dict_up(sh_up "${P_LIBDIR}")
  _dict_below(sh_libdir "\$dict_PREFIX" "${P_LIBDIR}")
  _dict_below(sh_includedir "\$dict_PREFIX" "${P_INCLUDEDIR}")
  _dict_below(sh_pkgdir "\$dict_PREFIX" "${rel_pkgdir}")
  _dict_below(shdir "${prefix}" "${P_LIBDIR}")
  set(sh_installed "")
  if(NOT P_UNPACKED)
    set(sh_installed "    elif [ -f '${shdir}/dictConfig.sh' ]; then
        dict_PREFIX='${prefix}'
")
  endif()

  # Written first into a directory of this destination's own, so that
  # installations of one tree into several places at once do not meet.
  set(DICT_VERSION "${P_VERSION}")
  set(DICT_STUB_FILE "${P_STUB_FILE}")
  set(DICT_STUB_NAME "${P_STUB_NAME}")
  string(SHA1 destination "$ENV{DESTDIR}|${prefix}")
  set(staging "${P_STAGING}/${destination}")
  file(MAKE_DIRECTORY "${staging}")
  configure_file("${_dict_templates}/dict.pc.in" "${staging}/dict.pc" @ONLY)
  configure_file("${_dict_templates}/dictConfig.sh.in" "${staging}/dictConfig.sh" @ONLY)
  _dict_below(pcdir "${prefix}" "${P_PCDIR}")
  file(INSTALL DESTINATION "${pcdir}" TYPE FILE FILES "${staging}/dict.pc")
  file(INSTALL DESTINATION "${shdir}" TYPE FILE FILES "${staging}/dictConfig.sh")
  file(REMOVE_RECURSE "${staging}")
  # file(INSTALL) records what it installs in CMAKE_INSTALL_MANIFEST_FILES,
  # which cmake_install.cmake writes out as the manifest.
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()

# _dict_chosen_pkgdir(OUT PREFIX VERSION PKGPATH): the package directory
# dict<VERSION> for the install prefix PREFIX: in the first directory of the
# host's package path PKGPATH (a list) that is PREFIX/lib or just below it,
# so that a plain tclsh finds the package; else in PREFIX/lib, found
# through TCLLIBPATH.
function(_dict_chosen_pkgdir out prefix version pkgpath)
  get_filename_component(libdir "${prefix}/lib" ABSOLUTE)
  set(root "${libdir}")
  foreach(dir IN LISTS pkgpath)
    get_filename_component(dir "${dir}" ABSOLUTE)
    get_filename_component(parent "${dir}" DIRECTORY)
    if(dir STREQUAL libdir OR parent STREQUAL libdir)
      set(root "${dir}")
      break()
    endif()
  endforeach()
  set(${out} "${root}/dict${version}" PARENT_SCOPE)
endfunction()

# _dict_up(OUT DIR): the way back up from P/DIR to P, for a directory DIR
# relative to a prefix P ("lib/pkgconfig" gives "../..").
function(_dict_up out dir)
  file(RELATIVE_PATH up "/P/${dir}" "/P")
  string(REGEX REPLACE "/$" "" up "${up}")
  set(${out} "${up}" PARENT_SCOPE)
endfunction()

# _dict_below(OUT BASE PATH): PATH as seen from BASE: itself when absolute,
# BASE for ".", else BASE/PATH.
function(_dict_below out base path)
  if(IS_ABSOLUTE "${path}")
    set(${out} "${path}" PARENT_SCOPE)
  elseif(path STREQUAL ".")
    set(${out} "${base}" PARENT_SCOPE)
  else()
    set(${out} "${base}/${path}" PARENT_SCOPE)
  endif()
endfunction()
