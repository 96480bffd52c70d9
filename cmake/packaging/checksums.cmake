# Run by cpack after each generator has made its package, before it copies
# the package to the output directory (CPACK_POST_BUILD_SCRIPTS): writes
# SHA256SUMS there, in the format `sha256sum -c SHA256SUMS` checks.  Entries
# for packages made earlier (another generator, an earlier run) stay, their
# hashes taken anew, as long as the file is there; the list is sorted by
# name.

# Not for a source package, which installs no project.
if(NOT CPACK_INSTALL_CMAKE_PROJECTS)
  return()
endif()

cmake_policy(PUSH)
cmake_policy(VERSION 3.19)

set(_dir "${CPACK_OUTPUT_FILE_PREFIX}")
if(NOT IS_ABSOLUTE "${_dir}")
  set(_dir "${CPACK_PACKAGE_DIRECTORY}/${_dir}")
endif()
file(MAKE_DIRECTORY "${_dir}")
set(_sums "${_dir}/SHA256SUMS")

# name -> file to hash
set(_names "")
foreach(_file IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(_name "${_file}" NAME)
  list(APPEND _names "${_name}")
  set(_path_${_name} "${_file}")
endforeach()
if(EXISTS "${_sums}")
  file(STRINGS "${_sums}" _lines)
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^[0-9a-f]+  (.+)$")
      set(_name "${CMAKE_MATCH_1}")
      if(NOT DEFINED _path_${_name} AND EXISTS "${_dir}/${_name}")
        list(APPEND _names "${_name}")
        set(_path_${_name} "${_dir}/${_name}")
      endif()
    endif()
  endforeach()
endif()
list(SORT _names)

set(_text "")
foreach(_name IN LISTS _names)
  file(SHA256 "${_path_${_name}}" _hash)
  string(APPEND _text "${_hash}  ${_name}\n")
endforeach()
file(WRITE "${_sums}" "${_text}")
message(STATUS "Checksums: ${_sums}")

cmake_policy(POP)
