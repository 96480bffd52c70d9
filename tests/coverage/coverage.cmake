# A coverage build (-DDICT_COVERAGE=ON, the coverage preset): every target
# of the tree compiled and linked with gcov at -O0, counters updated
# atomically (the threads test would corrupt plain ones), and flush.c linked
# into every binary so that a process ending in abort() or _exit() -- as the
# death tests and the interpreter's panic do -- still writes its counters.
# Included before the first target.  Clients that the kit tests build
# elsewhere get the same flags from compilers in coverage/bin of the tree.

set(DICT_COVERAGE_FLAGS -O0 -g -DNDEBUG -DDICT_COVERAGE_TEST --coverage -fprofile-update=atomic)
add_compile_options(${DICT_COVERAGE_FLAGS})
add_link_options(--coverage
  "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-Wl,--wrap=_exit>")

# flush.c itself carries no counters.
add_library(dict_coverage_flush OBJECT ${PROJECT_SOURCE_DIR}/tests/coverage/flush.c)
set_target_properties(dict_coverage_flush PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_compile_options(dict_coverage_flush PRIVATE -O2 -fno-profile-arcs -fno-test-coverage)
link_libraries(dict_coverage_flush)

string(REPLACE ";" " " _flags "${DICT_COVERAGE_FLAGS}")
foreach(_cc cc c++ gcc g++)
  find_program(_real_${_cc} ${_cc})
  if(_real_${_cc})
    file(WRITE "${PROJECT_BINARY_DIR}/coverage/launch/${_cc}"
      "#!/bin/sh\n# ${_cc} with the coverage build's flags; the gcov runtime's names stay\n# out of the exports of what it links.\nexec '${_real_${_cc}}' \"$@\" ${_flags} -Wl,--exclude-libs,libgcov.a\n")
    file(COPY "${PROJECT_BINARY_DIR}/coverage/launch/${_cc}" DESTINATION "${PROJECT_BINARY_DIR}/coverage/bin"
      FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
set(DICT_TREE_PATH "${PROJECT_BINARY_DIR}/coverage/bin")
