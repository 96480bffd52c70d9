# Run by cpack for each generator once the install rules have filled its
# staging directory, before it packs that directory (CPACK_PRE_BUILD_SCRIPTS).
#
#  1. moves the package directory dict<version>/ (the library and its
#     pkgIndex.tcl) from where the install rules chose to put it:
#       TGZ, ZIP  to the top of the archive, which is the install prefix
#            (and where the licence goes, once the source has one);
#       DEB  to /usr/lib/tcltk/<triplet>/, on the search path of Debian's
#            Tcl for that architecture (and of no other architecture's);
#  2. rewrites the kit files that name it (dict.pc, dictConfig.sh); in the
#     archive they also stop naming the prefix, so that they follow the
#     directory wherever it is unpacked; the kit's Tcl becomes the one of
#     the package's system;
#  3. strips the library and the stub library;
#  4. refuses a library that needs more than libc and glibc symbol
#     versions up to CPACK_DICT_GLIBC_MAX (portability.cmake), and writes
#     the Depends line of the Debian package from what it needs; on
#     Windows, a DLL that imports from more than the system DLLs or
#     exports more than the public names;
#  5. DEB: puts the manual pages and the pkg-config file where Debian
#     wants them, compresses the pages, adds the copyright file and the
#     changelog;
#  6. fails when any staged file still names the staging, source or build
#     directory.

# Not for a source package, which installs no project.
if(NOT CPACK_INSTALL_CMAKE_PROJECTS)
  return()
endif()

cmake_policy(PUSH)
cmake_policy(VERSION 3.19)
include("${CMAKE_CURRENT_LIST_DIR}/portability.cmake")

set(_name "dict${CPACK_PACKAGE_VERSION}")
set(_prefix "${CPACK_PACKAGING_INSTALL_PREFIX}")
set(_root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(_staged "${_root}${_prefix}")
if(NOT IS_DIRECTORY "${_staged}")
  message(FATAL_ERROR "Nothing was installed into ${_staged}")
endif()

# _dict_remove_if_empty(DIR): removes DIR when nothing is left in it.
function(_dict_remove_if_empty dir)
  file(GLOB _left "${dir}/*")
  if(IS_DIRECTORY "${dir}" AND NOT _left)
    file(REMOVE_RECURSE "${dir}")
  endif()
endfunction()

# --- 1. the package directory ----------------------------------------------

file(GLOB_RECURSE _indexes LIST_DIRECTORIES false "${_staged}/*/pkgIndex.tcl")
set(_from "")
foreach(_index IN LISTS _indexes)
  get_filename_component(_dir "${_index}" DIRECTORY)
  get_filename_component(_dirname "${_dir}" NAME)
  if(_dirname STREQUAL _name)
    list(APPEND _from "${_dir}")
  endif()
endforeach()
list(LENGTH _from _count)
if(NOT _count EQUAL 1)
  message(FATAL_ERROR "Expected one ${_name}/pkgIndex.tcl in ${_staged}, found: ${_from}")
endif()

if(CPACK_GENERATOR MATCHES "^(TGZ|ZIP)$")
  set(_to "${_staged}")
elseif(CPACK_GENERATOR STREQUAL "DEB")
  set(_to "${_staged}/lib/tcltk/${CPACK_DICT_TRIPLET}/${_name}")
else()
  message(FATAL_ERROR "No layout for the generator ${CPACK_GENERATOR}")
endif()

# The package directory as the install saw it, and as the package has it.
file(RELATIVE_PATH _rel_from "${_staged}" "${_from}")
file(RELATIVE_PATH _rel_to "${_staged}" "${_to}")
set(_old_pkgdir "${_prefix}/${_rel_from}")
if(_rel_to STREQUAL "")
  set(_new_pkgdir "${_prefix}")
else()
  set(_new_pkgdir "${_prefix}/${_rel_to}")
endif()

if(NOT _from STREQUAL _to)
  file(MAKE_DIRECTORY "${_to}")
  file(GLOB _entries LIST_DIRECTORIES true "${_from}/*")
  foreach(_entry IN LISTS _entries)
    get_filename_component(_entryname "${_entry}" NAME)
    if(EXISTS "${_to}/${_entryname}")
      message(FATAL_ERROR "${_rel_to}/${_entryname} exists already in the staging directory")
    endif()
    file(RENAME "${_entry}" "${_to}/${_entryname}")
  endforeach()
  # Remove the emptied directory and its emptied parents.
  set(_dir "${_from}")
  while(NOT _dir STREQUAL _staged)
    file(GLOB _left "${_dir}/*")
    if(_left)
      break()
    endif()
    file(REMOVE_RECURSE "${_dir}")
    get_filename_component(_dir "${_dir}" DIRECTORY)
  endwhile()
endif()
message(STATUS "${CPACK_GENERATOR}: package directory ${_new_pkgdir}")
if(CPACK_GENERATOR MATCHES "^(TGZ|ZIP)$" AND EXISTS "${CPACK_DICT_SOURCE_DIR}/LICENSE")
  file(COPY "${CPACK_DICT_SOURCE_DIR}/LICENSE" DESTINATION "${_to}")
endif()

get_filename_component(_suffix "${CPACK_DICT_LIBRARY_FILE}" LAST_EXT)
file(GLOB _libraries "${_to}/*${_suffix}")
list(LENGTH _libraries _count)
if(NOT _count EQUAL 1)
  message(FATAL_ERROR "Expected one shared library in ${_name}/, found: ${_libraries}")
endif()

# --- 2. the kit files -------------------------------------------------------

file(GLOB_RECURSE _pcfiles "${_staged}/*.pc")
file(GLOB_RECURSE _shfiles "${_staged}/*Config.sh")

foreach(_file IN LISTS _pcfiles _shfiles)
  file(READ "${_file}" _text)
  string(REPLACE "${_old_pkgdir}" "${_new_pkgdir}" _text "${_text}")
  file(WRITE "${_file}" "${_text}")
endforeach()

# The Tcl that the kit names: the package's system's (cmake/Packaging.cmake:
# CPACK_DICT_TCL_* are the build's path and the package's).
file(GLOB_RECURSE _cmakefiles "${_staged}/*Config.cmake")
foreach(_file IN LISTS _pcfiles _cmakefiles)
  file(READ "${_file}" _text)
  foreach(_what STUB_LIBRARY INCLUDE_DIR)
    list(GET CPACK_DICT_TCL_${_what} 0 _build)
    list(GET CPACK_DICT_TCL_${_what} 1 _package)
    string(REPLACE "${_build}" "${_package}" _text "${_text}")
  endforeach()
  file(WRITE "${_file}" "${_text}")
endforeach()

# _dict_relocate_line(LINE PREFIX REPLACEMENT OUT): LINE with every path
# PREFIX or PREFIX/... written as REPLACEMENT or REPLACEMENT/...
function(_dict_relocate_line line prefix replacement out)
  string(LENGTH "${prefix}" _plen)
  set(_result "")
  set(_rest "${line}")
  string(FIND "${_rest}" "${prefix}" _at)
  while(_at GREATER -1)
    math(EXPR _after "${_at} + ${_plen}")
    string(SUBSTRING "${_rest}" 0 ${_at} _head)
    string(SUBSTRING "${_rest}" ${_after} -1 _tail)
    string(SUBSTRING "${_tail}" 0 1 _next)
    if(_next STREQUAL "" OR _next MATCHES "[/'\" ]")
      string(APPEND _result "${_head}${replacement}")
    else()
      string(APPEND _result "${_head}${prefix}")
    endif()
    set(_rest "${_tail}")
    string(FIND "${_rest}" "${prefix}" _at)
  endwhile()
  set(${out} "${_result}${_rest}" PARENT_SCOPE)
endfunction()

if(CPACK_GENERATOR MATCHES "^(TGZ|ZIP)$")
  # pkg-config: the prefix is where the .pc file lies, two levels up.
  foreach(_file IN LISTS _pcfiles)
    get_filename_component(_pcdir "${_file}" DIRECTORY)
    file(RELATIVE_PATH _up "${_pcdir}" "${_staged}")
    string(REGEX REPLACE "/+$" "" _up "${_up}")
    file(STRINGS "${_file}" _lines)
    set(_text "")
    foreach(_line IN LISTS _lines)
      if(_line MATCHES "^prefix=")
        set(_line "prefix=\${pcfiledir}/${_up}")
      else()
        _dict_relocate_line("${_line}" "${_prefix}" "\${prefix}" _line)
      endif()
      string(APPEND _text "${_line}\n")
    endforeach()
    file(WRITE "${_file}" "${_text}")
  endforeach()

  # dictConfig.sh: a sourced shell fragment cannot know where it lies; its
  # paths are written relative to dict_PREFIX, which the sourcing script
  # sets, or derived from dict_BIN_DIR, the directory of the file, as TEA's
  # configure macros set it before sourcing <name>Config.sh.
  foreach(_file IN LISTS _shfiles)
    get_filename_component(_shdir "${_file}" DIRECTORY)
    file(RELATIVE_PATH _up "${_shdir}" "${_staged}")
    string(REGEX REPLACE "/+$" "" _up "${_up}")
    get_filename_component(_shname "${_file}" NAME)
    file(STRINGS "${_file}" _lines)
    set(_text "")
    set(_header_done FALSE)
    foreach(_line IN LISTS _lines)
      if(_line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)='([^']*)'$")
        set(_var "${CMAKE_MATCH_1}")
        set(_value "${CMAKE_MATCH_2}")
        if(NOT _header_done)
          string(APPEND _text
"# This copy comes from a relocatable archive: its paths follow dict_PREFIX,
# the directory ${_name}/ as unpacked.  Set dict_PREFIX, or dict_BIN_DIR
# (the directory of this file), before sourcing it.
if [ -z \"\${dict_PREFIX:-}\" ] && [ -n \"\${dict_BIN_DIR:-}\" ]; then
    dict_PREFIX=\"\$dict_BIN_DIR/${_up}\"
fi
if [ -z \"\${dict_PREFIX:-}\" ]; then
    echo \"${_shname}: set dict_PREFIX (the unpacked ${_name} directory) or dict_BIN_DIR first\" >&2
fi

")
          set(_header_done TRUE)
        endif()
        string(FIND "${_value}" "${_prefix}" _at)
        if(NOT _at EQUAL -1)
          foreach(_special "\\" "\"" "$" "`")
            string(REPLACE "${_special}" "\\${_special}" _value "${_value}")
          endforeach()
          _dict_relocate_line("${_value}" "${_prefix}" "\${dict_PREFIX}" _value)
          set(_line "${_var}=\"${_value}\"")
        endif()
      endif()
      string(APPEND _text "${_line}\n")
    endforeach()
    file(WRITE "${_file}" "${_text}")
  endforeach()

  # Windows has no fixed place for Tcl: the kit of the zip names the Tcl
  # headers and stub library where they lie from its directory when that
  # is unpacked into the lib directory of a Tcl installed as the one it
  # was built against (where that Tcl's shell finds packages).
  if(CPACK_GENERATOR STREQUAL "ZIP" AND CPACK_DICT_TCL_PREFIX)
    file(GLOB_RECURSE _cmakefiles "${_staged}/*Config.cmake")
    foreach(_file IN LISTS _pcfiles _cmakefiles)
      if(_file MATCHES "\\.pc$")
        set(_unpacked "\${prefix}/../..")
      else()
        set(_unpacked "\${PACKAGE_PREFIX_DIR}/../..")
      endif()
      file(STRINGS "${_file}" _lines)
      set(_text "")
      foreach(_line IN LISTS _lines)
        _dict_relocate_line("${_line}" "${CPACK_DICT_TCL_PREFIX}" "${_unpacked}" _line)
        string(APPEND _text "${_line}\n")
      endforeach()
      file(WRITE "${_file}" "${_text}")
    endforeach()
  endif()

  # Nothing may still name the prefix of the staging install.
  foreach(_file IN LISTS _pcfiles _shfiles)
    file(READ "${_file}" _text)
    _dict_relocate_line("${_text}" "${_prefix}" "@PREFIX@" _marked)
    if(_marked MATCHES "@PREFIX@")
      file(RELATIVE_PATH _shown "${_staged}" "${_file}")
      message(FATAL_ERROR "${_shown} still names ${_prefix} after relocation:\n${_text}")
    endif()
  endforeach()
endif()

# --- 3. stripped binaries ---------------------------------------------------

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

# --- 4. what the library needs ----------------------------------------------

if(CPACK_DICT_SYSTEM STREQUAL "Windows")
  dict_check_dll_portability("${_libraries}" "${CPACK_DICT_OBJDUMP}")
else()
  dict_check_portability("${_libraries}" "${CPACK_DICT_GLIBC_MAX}"
    "${CPACK_DICT_OBJDUMP}" "${CPACK_DICT_READELF}" _glibc)
  # The library is loaded by Debian's Tcl 8.6, whose search path holds the
  # directory it is installed in.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${_glibc}), libtcl8.6")
endif()

# --- 5. Debian documentation ------------------------------------------------

if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT CPACK_DICT_GZIP)
    message(FATAL_ERROR "gzip is needed for the Debian package (manual pages, changelog)")
  endif()
  # Debian has no section n: such pages go to section 3tcl, as those of
  # Debian's Tcl do, named after the package (tcl-dict.3tcl), since Tcl's
  # own documentation has a page named dict there.  Their .TH line follows.
  file(GLOB _npages "${_staged}/share/man/mann/*.n")
  foreach(_page IN LISTS _npages)
    get_filename_component(_base "${_page}" NAME_WE)
    file(READ "${_page}" _text)
    string(REGEX REPLACE "\n\\.TH ([^ \n]+) n " "\n.TH tcl-\\1 3tcl " _text "${_text}")
    file(MAKE_DIRECTORY "${_staged}/share/man/man3")
    file(WRITE "${_staged}/share/man/man3/tcl-${_base}.3tcl" "${_text}")
    file(REMOVE "${_page}")
  endforeach()
  _dict_remove_if_empty("${_staged}/share/man/mann")
  file(GLOB_RECURSE _manpages "${_staged}/share/man/*")
  foreach(_page IN LISTS _manpages)
    if(NOT _page MATCHES "\\.gz$")
      execute_process(COMMAND "${CPACK_DICT_GZIP}" -9n "${_page}" RESULT_VARIABLE _rc)
      if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "gzip ${_page} failed")
      endif()
    endif()
  endforeach()

  # pkg-config files name the architecture's directories: they go to the
  # architecture's own pkg-config directory.
  file(GLOB _pcfiles "${_staged}/lib/pkgconfig/*.pc")
  if(_pcfiles)
    file(MAKE_DIRECTORY "${_staged}/lib/${CPACK_DICT_TRIPLET}/pkgconfig")
    foreach(_file IN LISTS _pcfiles)
      get_filename_component(_pcname "${_file}" NAME)
      file(RENAME "${_file}" "${_staged}/lib/${CPACK_DICT_TRIPLET}/pkgconfig/${_pcname}")
    endforeach()
    _dict_remove_if_empty("${_staged}/lib/pkgconfig")
  endif()

  set(_doc "${_staged}/share/doc/${CPACK_DEBIAN_PACKAGE_NAME}")
  file(MAKE_DIRECTORY "${_doc}")
  set(DICT_VERSION "${CPACK_PACKAGE_VERSION}")
  # The copyright file in Debian's machine-readable form, from LICENSE: its
  # copyright line, and its terms as the License paragraph (every line
  # indented, an empty one written " .").
  file(STRINGS "${CPACK_DICT_SOURCE_DIR}/LICENSE" _license)
  set(DICT_LICENSE_TERMS "")
  set(_terms OFF)
  foreach(_line IN LISTS _license)
    if(_line MATCHES "^Copyright \\(c\\) ([0-9]+), (.*)$")
      set(DICT_COPYRIGHT "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
      set(_terms ON)
    elseif(_terms)
      if(_line STREQUAL "")
        set(_line ".")
      endif()
      string(APPEND DICT_LICENSE_TERMS " ${_line}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "^ \\.\n" "" DICT_LICENSE_TERMS "${DICT_LICENSE_TERMS}")
  string(REGEX REPLACE "\n$" "" DICT_LICENSE_TERMS "${DICT_LICENSE_TERMS}")
  if(NOT DICT_COPYRIGHT)
    message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR, HOLDERS\"")
  endif()
  configure_file("${CMAKE_CURRENT_LIST_DIR}/copyright.in" "${_doc}/copyright" @ONLY)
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

# --- 6. no build or staging path inside -------------------------------------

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
