# Run by cpack for each generator before it installs (CPACK_PROJECT_CONFIG_FILE):
# the layout it installs, where the packages go, the install prefix of
# each, the time their members carry, and the maintainer of the Debian
# package.

include("${CMAKE_CURRENT_LIST_DIR}/sourceDate.cmake")
dict_source_date_epoch(_dict_epoch "${CPACK_DICT_SOURCE_DIR}")
if(NOT _dict_epoch STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "${_dict_epoch}")
endif()

# The rest concerns the binary packages; a source package (package_source)
# installs no project.
if(NOT CPACK_INSTALL_CMAKE_PROJECTS)
  return()
endif()

# The packages go to packages/ in the directory cpack writes to (the
# build tree, or the directory given with cpack -B).
if(NOT CPACK_OUTPUT_FILE_PREFIX)
  set(CPACK_OUTPUT_FILE_PREFIX "${CPACK_PACKAGE_DIRECTORY}/packages")
endif()

# Each package installs what every layout shares and its own layout
# (cmake/Install.cmake, cmake/Packaging.cmake).
if(CPACK_GENERATOR MATCHES "^(TGZ|ZIP)$")
  # The archive holds one directory, dict<version>/, which is the install
  # prefix and the package directory as well.
  set(_dict_layout archive)
  set(CPACK_SET_DESTDIR ON)
  set(CPACK_INSTALL_PREFIX "/dict${CPACK_PACKAGE_VERSION}")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/dict${CPACK_PACKAGE_VERSION}")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
elseif(CPACK_GENERATOR STREQUAL "DEB")
  set(_dict_layout debian)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  if(NOT CPACK_DICT_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
    message(FATAL_ERROR "No maintainer for the Debian package (\"${CPACK_DICT_MAINTAINER}\"): "
      "configure with -DDICT_PACKAGE_MAINTAINER=\"Name <address>\"")
  endif()
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_DICT_MAINTAINER}")
else()
  message(FATAL_ERROR "No layout for the generator ${CPACK_GENERATOR}")
endif()
list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 _dict_tree)
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${_dict_tree};dict;kit;/" "${_dict_tree};dict;${_dict_layout};/")
