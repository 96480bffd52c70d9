# The library's public names, read from its version script cmake/exports.map
# (the one list of them): the ELF link takes the script itself, a Windows
# link a module-definition file made from these names, and the packaging
# checks a DLL's export table against them.
#
#   dict_public_names(OUT)

set(DICT_EXPORTS_MAP "${CMAKE_CURRENT_LIST_DIR}/exports.map")

function(dict_public_names out)
  file(STRINGS "${DICT_EXPORTS_MAP}" _lines)
  set(_names "")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^[ \t]*([A-Za-z_][A-Za-z0-9_]*);")
      list(APPEND _names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${_names}" PARENT_SCOPE)
endfunction()
