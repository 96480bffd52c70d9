# The embedding host shared by the programs that test the library from the
# outside (tests/c, tests/reliability, fuzz).  dict_embed(<target>) adds its
# source to a program with what it needs: the public headers, the host's
# Tcl library, dlopen, and the path of the library under test compiled in
# (DICT_LIBRARY in the environment takes precedence).  The program never
# links the library; it is only built after it.  Compile and sanitizer
# options stay the program's own and apply to the host's source as well.

include_guard(GLOBAL)

function(dict_embed target)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/embed/embed.cpp)
  target_include_directories(${target} PRIVATE
    ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR}/tests/embed)
  target_compile_definitions(${target} PRIVATE
    "DICT_DEFAULT_LIBRARY=\"$<TARGET_FILE:dict>\"")
  target_link_libraries(${target} PRIVATE Tcl::shared ${CMAKE_DL_LIBS})
  add_dependencies(${target} dict)
endfunction()
