# One package directory for every platform, from the packages that each
# platform's tree made (`cmake --build TREE --target package`):
#
#   cmake -DVERSION=V -DOUT=DIR -DPACKAGES="TREE/packages;..." \
#         [-DSOURCE_DATE_EPOCH=s] -P cmake/packaging/multi.cmake
#
# In OUT it makes dict-V-multi.tar.gz and dict-V-multi.zip: one directory
# dictV/ holding every platform's library in a subdirectory named for the
# platform (linux-amd64/libdictV.so, windows-x64/dictVVV.dll, ...), one
# pkgIndex.tcl that loads the library of the platform the interpreter runs
# on (platform.tcl), and LICENSE -- what a starkit, a shared network drive
# or an installation for several platforms needs.  Beside them it copies
# every platform's own packages, and writes one SHA256SUMS over all of them.
# The members carry SOURCE_DATE_EPOCH (given, or that of the environment,
# else the date of the last commit: sourceDate.cmake), as the packages of
# each platform do, so that the same packages give the same archives.

cmake_minimum_required(VERSION 3.19)
foreach(_var VERSION OUT PACKAGES)
  if(NOT ${_var})
    message(FATAL_ERROR "multi.cmake: ${_var} is not given")
  endif()
endforeach()
get_filename_component(_source "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
if(NOT DEFINED SOURCE_DATE_EPOCH)
  include("${CMAKE_CURRENT_LIST_DIR}/sourceDate.cmake")
  dict_source_date_epoch(SOURCE_DATE_EPOCH "${_source}")
endif()

set(_pkg "dict${VERSION}")
set(_work "${OUT}/multi-staging")
file(REMOVE_RECURSE "${_work}" "${OUT}/${_pkg}")
file(MAKE_DIRECTORY "${_work}" "${OUT}/${_pkg}")

# Each platform's archive: its library, at the top of its directory.
set(_libraries "")
set(_copied "")
foreach(_dir IN LISTS PACKAGES)
  file(GLOB _archives "${_dir}/dict-${VERSION}-*.tar.gz" "${_dir}/dict-${VERSION}-*.zip")
  if(NOT _archives)
    message(FATAL_ERROR "multi.cmake: no archive dict-${VERSION}-PLATFORM in ${_dir}")
  endif()
  foreach(_archive IN LISTS _archives)
    get_filename_component(_name "${_archive}" NAME)
    string(REGEX REPLACE "^dict-${VERSION}-(.+)\\.(tar\\.gz|zip)$" "\\1" _platform "${_name}")
    if(_platform STREQUAL "multi")
      continue()
    endif()
    if(_platform IN_LIST _libraries)
      message(FATAL_ERROR "multi.cmake: two archives for ${_platform} (${_name})")
    endif()
    set(_unpack "${_work}/${_platform}")
    file(MAKE_DIRECTORY "${_unpack}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${_archive}"
      WORKING_DIRECTORY "${_unpack}" RESULT_VARIABLE _status)
    file(GLOB _found LIST_DIRECTORIES false "${_unpack}/${_pkg}/*.so" "${_unpack}/${_pkg}/*.dll")
    list(LENGTH _found _count)
    if(NOT _status EQUAL 0 OR NOT _count EQUAL 1)
      message(FATAL_ERROR "multi.cmake: ${_name} does not hold one library at the top of ${_pkg}/ (${_found})")
    endif()
    get_filename_component(_libname "${_found}" NAME)
    file(COPY "${_found}" DESTINATION "${OUT}/${_pkg}/${_platform}")
    list(APPEND _libraries "${_platform}")
    string(APPEND DICT_MULTI_LIBRARIES "\n        ${_platform} ${_libname}")
    file(COPY "${_archive}" DESTINATION "${OUT}")
    list(APPEND _copied "${_name}")
    # The Debian package of the same platform, when it has one.
    file(GLOB _debs "${_dir}/*.deb")
    foreach(_deb IN LISTS _debs)
      get_filename_component(_debname "${_deb}" NAME)
      file(COPY "${_deb}" DESTINATION "${OUT}")
      list(APPEND _copied "${_debname}")
    endforeach()
  endforeach()
endforeach()
string(APPEND DICT_MULTI_LIBRARIES "\n    ")

set(DICT_VERSION "${VERSION}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/platform.tcl.in" "${OUT}/${_pkg}/platform.tcl" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/multi-pkgIndex.tcl.in" "${OUT}/${_pkg}/pkgIndex.tcl" @ONLY)
file(COPY "${_source}/LICENSE" DESTINATION "${OUT}/${_pkg}")
file(REMOVE_RECURSE "${_work}")

# The archives, their members (the files) in a fixed order with a fixed
# time.
file(GLOB_RECURSE _members RELATIVE "${OUT}" "${OUT}/${_pkg}/*")
list(SORT _members)
set(_mtime "")
if(NOT SOURCE_DATE_EPOCH STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "${SOURCE_DATE_EPOCH}")
  string(TIMESTAMP _mtime "--mtime=%Y-%m-%d %H:%M:%S UTC" UTC)
endif()
foreach(_format gnutar zip)
  if(_format STREQUAL "zip")
    set(_file "dict-${VERSION}-multi.zip")
    set(_mode cf)
  else()
    set(_file "dict-${VERSION}-multi.tar.gz")
    set(_mode cfz)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar ${_mode} "${_file}" --format=${_format}
      ${_mtime} -- ${_members}
    WORKING_DIRECTORY "${OUT}" RESULT_VARIABLE _status)
  if(NOT _status EQUAL 0)
    message(FATAL_ERROR "multi.cmake: making ${_file} failed")
  endif()
  list(APPEND _copied "${_file}")
endforeach()
file(REMOVE_RECURSE "${OUT}/${_pkg}")

list(SORT _copied)
set(_text "")
foreach(_name IN LISTS _copied)
  file(SHA256 "${OUT}/${_name}" _hash)
  string(APPEND _text "${_hash}  ${_name}\n")
endforeach()
file(WRITE "${OUT}/SHA256SUMS" "${_text}")
string(REPLACE ";" ", " _list "${_libraries}")
message(STATUS "dict-${VERSION}-multi: ${_list}; SHA256SUMS over ${_copied}")
