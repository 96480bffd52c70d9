# Run by cpack for each generator once the install rules of its layout
# have filled its staging directory (config.cmake), before it packs that
# directory (CPACK_PRE_BUILD_SCRIPTS).  The files are where the package
# has them already; this does what no install rule can:
#
#  1. strips the library and the stub library;
#  2. refuses a library that needs more than libc and glibc symbol
#     versions up to CPACK_DICT_GLIBC_MAX (portability.cmake), and writes
#     the Depends line of the Debian package from what it needs; on
#     Windows, a DLL that imports from more than the system DLLs or
#     exports more than the public names;
#  3. DEB: Debian's own tidy-ups: the manual pages of section n in section
#     3tcl, every page compressed (and the links to a page then name the
#     compressed page), the changelog;
#  4. fails when any staged file names the staging, source or build
#     directory.

# Not for a source package, which installs no project.
if(NOT CPACK_INSTALL_CMAKE_PROJECTS)
  return()
endif()

cmake_policy(PUSH)
cmake_policy(VERSION 3.19)
include("${CMAKE_CURRENT_LIST_DIR}/portability.cmake")

set(_root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(_staged "${_root}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(GLOB_RECURSE _libraries "${_staged}/${CPACK_DICT_LIBRARY_FILE}")
list(LENGTH _libraries _count)
if(NOT _count EQUAL 1)
  message(FATAL_ERROR "Expected one ${CPACK_DICT_LIBRARY_FILE} in ${_staged}, found: ${_libraries}")
endif()

# --- 1. stripped binaries ---------------------------------------------------

# A DLL exports through its export table, apart from its COFF symbol
# table: that goes whole.  An ELF library keeps the dynamic symbols.
if(CPACK_DICT_SYSTEM STREQUAL "Windows")
  set(_strip --strip-all)
else()
  set(_strip --strip-unneeded)
endif()
execute_process(COMMAND "${CPACK_DICT_STRIP}" ${_strip} ${_libraries}
  RESULT_VARIABLE _rc ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "strip ${_libraries} failed: ${_err}")
endif()
file(GLOB_RECURSE _archives "${_staged}/*.a")
foreach(_archive IN LISTS _archives)
  execute_process(COMMAND "${CPACK_DICT_STRIP}" --strip-debug --enable-deterministic-archives "${_archive}"
    RESULT_VARIABLE _rc ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "strip ${_archive} failed: ${_err}")
  endif()
endforeach()

# --- 2. what the library needs ----------------------------------------------

if(CPACK_DICT_SYSTEM STREQUAL "Windows")
  dict_check_dll_portability("${_libraries}" "${CPACK_DICT_OBJDUMP}")
else()
  dict_check_portability("${_libraries}" "${CPACK_DICT_GLIBC_MAX}"
    "${CPACK_DICT_OBJDUMP}" "${CPACK_DICT_READELF}" _glibc)
  # The library is loaded by Debian's Tcl 8.6, whose search path holds the
  # directory it is installed in.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${_glibc}), libtcl8.6")
endif()

# --- 3. Debian's tidy-ups -----------------------------------------------------

if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT CPACK_DICT_GZIP)
    message(FATAL_ERROR "gzip is needed for the Debian package (manual pages, changelog)")
  endif()
  set(_doc "${_staged}/share/doc/${CPACK_DEBIAN_PACKAGE_NAME}")
  if(NOT EXISTS "${_doc}/copyright")
    message(FATAL_ERROR "No copyright file: LICENSE has no line \"Copyright (c) YEAR, HOLDERS\"")
  endif()
  # Debian has no section n: such pages go to section 3tcl, as those of
  # Debian's Tcl do, named after the package (tcl-dict.3tcl), since Tcl's
  # own documentation has a page named dict there.  Their .TH line follows.
  set(_man "${_staged}/share/man")
  file(GLOB _npages "${_man}/mann/*.n")
  foreach(_page IN LISTS _npages)
    get_filename_component(_base "${_page}" NAME_WE)
    file(READ "${_page}" _text)
    string(REGEX REPLACE "\n\\.TH ([^ \n]+) n " "\n.TH tcl-\\1 3tcl " _text "${_text}")
    file(WRITE "${_man}/man3/tcl-${_base}.3tcl" "${_text}")
    file(REMOVE "${_page}")
  endforeach()
  file(GLOB _left "${_man}/mann/*")
  if(NOT _left)
    file(REMOVE_RECURSE "${_man}/mann")
  endif()
  # Every page compressed; a link to a page, to the compressed page.
  file(GLOB_RECURSE _manpages "${_man}/*")
  foreach(_page IN LISTS _manpages)
    if(IS_SYMLINK "${_page}")
      file(READ_SYMLINK "${_page}" _target)
      file(REMOVE "${_page}")
      file(CREATE_LINK "${_target}.gz" "${_page}.gz" SYMBOLIC)
    else()
      execute_process(COMMAND "${CPACK_DICT_GZIP}" -9n "${_page}" RESULT_VARIABLE _rc)
      if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "gzip ${_page} failed")
      endif()
    endif()
  endforeach()

  # The date honours SOURCE_DATE_EPOCH (see config.cmake).
  string(TIMESTAMP _date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  file(WRITE "${_doc}/changelog"
"${CPACK_DEBIAN_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium

  * Binary package of dict ${CPACK_PACKAGE_VERSION}.

 -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${_date}
")
  execute_process(COMMAND "${CPACK_DICT_GZIP}" -9n "${_doc}/changelog" RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "gzip ${_doc}/changelog failed")
  endif()
endif()

# --- 4. no build or staging path inside -------------------------------------

file(GLOB_RECURSE _all LIST_DIRECTORIES false "${_root}/*")
foreach(_file IN LISTS _all)
  file(STRINGS "${_file}" _strings)
  foreach(_path "${_root}" "${CPACK_DICT_SOURCE_DIR}" "${CPACK_PACKAGE_DIRECTORY}")
    if(_path STREQUAL "")
      continue()
    endif()
    string(FIND "${_strings}" "${_path}" _at)
    if(NOT _at EQUAL -1)
      file(RELATIVE_PATH _shown "${_root}" "${_file}")
      message(FATAL_ERROR "${_shown} names ${_path}, a directory of this machine's build")
    endif()
  endforeach()
endforeach()

cmake_policy(POP)
