# dict_source_date_epoch(OUT SOURCE_DIR): the time, in seconds since 1970,
# that the members of packages made from SOURCE_DIR carry, so that making
# them twice from one commit gives the same bytes: SOURCE_DATE_EPOCH when
# the environment sets it, else the date of the last commit of SOURCE_DIR
# when that is a git checkout, else empty (the members keep their files'
# times).  Included by config.cmake and multi.cmake.
include_guard(GLOBAL)

function(dict_source_date_epoch out source)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  set(epoch "")
  find_program(DICT_GIT git)
  if(DICT_GIT)
    execute_process(COMMAND "${DICT_GIT}" -C "${source}" log -1 --format=%ct
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE rc ERROR_QUIET)
    if(NOT rc EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
      set(epoch "")
    endif()
  endif()
  set(${out} "${epoch}" PARENT_SCOPE)
endfunction()
