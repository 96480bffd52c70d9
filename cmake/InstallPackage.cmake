# Install-time part of the install rules (run from cmake_install.cmake after
# the variables DICT_* were set there).  Chooses the Tcl package directory
# for the prefix in force now, installs the library and its pkgIndex.tcl
# there, and writes the files that name install paths: dict.pc and
# dictConfig.sh.  file(INSTALL) applies DESTDIR and records the manifest.

set(_prefix "${CMAKE_INSTALL_PREFIX}")
get_filename_component(_libdir "${_prefix}/lib" ABSOLUTE)

# The directory that receives dict<version>/: DICT_TCL_PKGDIR if given;
# else the first directory of the host's package path that is P/lib or
# just below it, so that a plain tclsh finds the package; else P/lib,
# found through TCLLIBPATH.
set(_pkgroot "${_libdir}")
if(DICT_TCL_PKGDIR)
  get_filename_component(_pkgroot "${DICT_TCL_PKGDIR}" ABSOLUTE BASE_DIR "${_prefix}")
else()
  foreach(_dir IN LISTS DICT_HOST_PKGPATH)
    get_filename_component(_dir "${_dir}" ABSOLUTE)
    get_filename_component(_parent "${_dir}" DIRECTORY)
    if(_dir STREQUAL _libdir OR _parent STREQUAL _libdir)
      set(_pkgroot "${_dir}")
      break()
    endif()
  endforeach()
endif()
set(_pkgdir "${_pkgroot}/dict${DICT_VERSION}")
message(STATUS "Tcl package directory: ${_pkgdir}")

file(INSTALL DESTINATION "${_pkgdir}" TYPE SHARED_LIBRARY FILES "${DICT_LIBRARY}")
file(INSTALL DESTINATION "${_pkgdir}" TYPE FILE FILES "${DICT_INDEX}")

# Description files, with the paths of this installation.
set(prefix "${_prefix}")
foreach(_kind libdir includedir)
  string(TOUPPER "DICT_${_kind}" _rel)
  if(IS_ABSOLUTE "${${_rel}}")
    set(${_kind} "${${_rel}}")
    set(pc_${_kind} "${${_rel}}")
  else()
    set(${_kind} "${_prefix}/${${_rel}}")
    set(pc_${_kind} "\${prefix}/${${_rel}}")
  endif()
endforeach()
set(tclpkgdir "${_pkgdir}")
# Written first into a directory of this destination's own, so that
# installations of one tree into several places at once do not meet.
string(SHA1 _destination "$ENV{DESTDIR}|${_prefix}")
set(_staging "${DICT_STAGING}/${_destination}")
file(MAKE_DIRECTORY "${_staging}")
configure_file("${DICT_PC_IN}" "${_staging}/dict.pc" @ONLY)
configure_file("${DICT_SH_IN}" "${_staging}/dictConfig.sh" @ONLY)
file(INSTALL DESTINATION "${libdir}/pkgconfig" TYPE FILE FILES "${_staging}/dict.pc")
file(INSTALL DESTINATION "${libdir}" TYPE FILE FILES "${_staging}/dictConfig.sh")
file(REMOVE_RECURSE "${_staging}")
