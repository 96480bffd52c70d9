# Where a build tree may be.  The project's own trees share build/: the
# release tree build/release, the hosts in build/hosts, and the tree of
# each other preset and of each row of the test matrix in
# build/PRESET-HOST.  A tree made by hand may be anywhere, build/ itself
# included; but two trees must never share a directory.  A tree in
# build/bench beside a tree at build/ would write its own Makefile and
# install script over those of the other's bench/ directory, and the
# other tree would no longer build or install.
#
# DICT_TREE_DIRS is every directory that a tree makes at its top (each
# add_subdirectory() of CMakeLists.txt, CMake's and CPack's own, and those
# the build writes); dict-tree.env names them, so that a later tree can
# tell where it must not go.  Three refusals, each before the tree writes
# anything of its own:
#
#   dict_tree_place_check()   at the start: not in the source directory,
#                             and not inside a directory of another tree
#   dict_tree_dirs_check()    before the subdirectories: none of this
#                             tree's directories holds another tree
#   dict_tree_dirs_assert()   at the end: DICT_TREE_DIRS names every
#                             subdirectory the tree has (an invariant of
#                             this file, for whoever adds one)
#
# A refusal changes nothing of the other tree, and the tree it refused can
# be configured elsewhere at once.

set(DICT_TREE_DIRS
  CMakeFiles Testing _CPack_Packages  # CMake, CTest, CPack
  bench fuzz tests                    # add_subdirectory() in CMakeLists.txt
  include harness coverage packages install-staging)

# dict_tree_place_check(): a tree in the source, or inside a directory of
# another tree of the project (whose dict-tree.env lists them), is refused.
function(dict_tree_place_check)
  get_filename_component(here "${CMAKE_BINARY_DIR}" REALPATH)
  get_filename_component(source "${CMAKE_SOURCE_DIR}" REALPATH)
  if(here STREQUAL source)
    message(FATAL_ERROR "A build tree cannot be the source directory itself, whose "
      "bench/, fuzz/ and tests/ it would fill with build files.  Configure it in a "
      "directory of its own: cmake -S . -B build (or cmake --preset release).  "
      "CMake leaves its CMakeCache.txt and CMakeFiles/ here even so; remove them "
      "(they are ignored by git, and no tree reads them).")
  endif()
  set(dir "${here}")
  while(TRUE)
    get_filename_component(parent "${dir}" DIRECTORY)
    if(parent STREQUAL dir)
      break()
    endif()
    if(EXISTS "${parent}/dict-tree.env")
      file(STRINGS "${parent}/dict-tree.env" owned REGEX "^DICT_TREE_DIRS=")
      string(REGEX REPLACE "^DICT_TREE_DIRS='(.*)'$" "\\1" owned "${owned}")
      separate_arguments(owned)
      file(RELATIVE_PATH inside "${parent}" "${here}")
      string(REGEX REPLACE "/.*" "" first "${inside}")
      if(first IN_LIST owned)
        list(JOIN owned ", " owned)
        message(FATAL_ERROR "${here} would be in ${parent}/${first}/, a directory of the "
          "build tree ${parent}: this tree would write its files over that tree's.  "
          "Configure it in a directory of its own, none of those that ${parent} makes "
          "(${owned}); the presets' trees are build/release and build/PRESET-HOST.")
      endif()
    endif()
    set(dir "${parent}")
  endwhile()
endfunction()

# dict_tree_dirs_check(): none of this tree's directories is a tree of
# its own (one made before this one, by hand or by an older layout).
function(dict_tree_dirs_check)
  foreach(name IN LISTS DICT_TREE_DIRS)
    set(dir "${PROJECT_BINARY_DIR}/${name}")
    if(EXISTS "${dir}/dict-tree.env")
      message(FATAL_ERROR "${dir} is a build tree of its own, where this tree, "
        "${PROJECT_BINARY_DIR}, keeps its directory ${name}/: the two would write "
        "over each other's files.  Remove that tree (rm -rf ${dir}; the presets' trees "
        "are now build/release and build/PRESET-HOST), or configure this tree elsewhere.")
    endif()
  endforeach()
endfunction()

# dict_tree_dirs_assert(): every subdirectory of the tree is one that
# DICT_TREE_DIRS names.
function(dict_tree_dirs_assert)
  get_property(subdirs DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    get_property(bin DIRECTORY "${subdir}" PROPERTY BINARY_DIR)
    file(RELATIVE_PATH inside "${PROJECT_BINARY_DIR}" "${bin}")
    string(REGEX REPLACE "/.*" "" first "${inside}")
    if(NOT first IN_LIST DICT_TREE_DIRS)
      message(FATAL_ERROR "the tree's directory ${first}/ (for ${subdir}) is not in "
        "DICT_TREE_DIRS (cmake/TreeLayout.cmake)")
    endif()
  endforeach()
endfunction()
