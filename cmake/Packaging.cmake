# Binary packages for users without a compiler, made from a build tree by
#
#   cmake --build <dir> --target package
#
# for the architecture of that build (a build configured with a toolchain
# file of cmake/toolchains makes those of its CPU).  ARCH is Debian's name
# of the architecture, or the processor's for a CPU that no Debian release
# has today (ppc64, and mips, a release architecture up to Debian 10),
# which gets the archive alone.  In <dir>/packages/:
#
#   dict-V-linux-ARCH.tar.gz  one directory dictV/: libdictV.so and its
#                             pkgIndex.tcl, ready to be dropped into any
#                             directory of a host's auto_path, and beside
#                             them the C kit and the manual pages as an
#                             install with the prefix dictV/ lays them out
#                             (include/, lib/, share/man/).  The kit's
#                             pkg-config, shell and CMake files follow the
#                             directory wherever it is unpacked.
#   tcl-dict_V_ARCH.deb       the package in /usr/lib/tcltk/TRIPLET/dictV/,
#                             a directory of Debian's Tcl search path for
#                             that architecture, and the kit under /usr.
#   SHA256SUMS                both, in the format of `sha256sum -c`.
#
# A Windows build (cmake/toolchains/mingw-*.cmake) makes instead
#
#   dict-V-windows-CPU.zip    CPU x86 or x64: the same one directory
#                             dictV/, with dictVVV.dll, its pkgIndex.tcl, the
#                             kit and the manual pages;
#   SHA256SUMS.
#
# Each package is made by the install rules of its layout (below, and
# cmake/Install.cmake), which packaging/config.cmake picks per generator,
# into CPack's staging directory.  packaging/stage.cmake then does what no
# install rule can: it strips the binaries, refuses a library that needs
# more of the system than the packages promise (packaging/portability.cmake:
# libc alone, no glibc symbol version newer than DICT_PACKAGE_GLIBC_MAX,
# which depends on the CPU; on Windows system DLLs alone, and no export but
# the public names), and tidies the Debian package as Debian wants it.
#
# Reproducible: the objects carry no build directory (below), archive
# members carry SOURCE_DATE_EPOCH as their time, which defaults to the date
# of the last commit when packaging runs in a git checkout.

# The compilers record paths relative to the source and build directories,
# so that two builds of one commit in different places give the same
# library.  (-ffile-prefix-map would do the same and also rename the paths
# of coverage data, which the coverage builds must keep.)
foreach(_dict_target dict dictstub)
  if(TARGET ${_dict_target})
    target_compile_options(${_dict_target} PRIVATE
      "-fdebug-prefix-map=${PROJECT_SOURCE_DIR}=."
      "-fmacro-prefix-map=${PROJECT_SOURCE_DIR}=."
      "-fdebug-prefix-map=${PROJECT_BINARY_DIR}=."
      "-fmacro-prefix-map=${PROJECT_BINARY_DIR}=.")
  endif()
endforeach()

if(CMAKE_VERSION VERSION_LESS 3.19)
  message(STATUS "Binary packages need CMake 3.19 or later: no package target")
  return()
endif()

# Debian's name for the architecture, from the multiarch triplet of the
# compiler (the i386 toolchain file sets it).
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(_dict_triplet "${CMAKE_LIBRARY_ARCHITECTURE}")
elseif(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(_dict_triplet i386-linux-gnu)
else()
  set(_dict_triplet x86_64-linux-gnu)
endif()
set(_dict_debarch_x86_64-linux-gnu amd64)
set(_dict_debarch_i386-linux-gnu i386)
set(_dict_debarch_aarch64-linux-gnu arm64)
set(_dict_debarch_arm-linux-gnueabihf armhf)
set(_dict_debarch_s390x-linux-gnu s390x)
set(_dict_debarch_powerpc64le-linux-gnu ppc64el)
set(_dict_debarch_mips64el-linux-gnuabi64 mips64el)
set(_dict_debarch_riscv64-linux-gnu riscv64)
set(_dict_debarch "${_dict_debarch_${_dict_triplet}}")

# The newest glibc symbol version the library may need: 2.4 (glibc of
# 2006) on every CPU whose glibc is older, and on one whose glibc begins
# later, the version it begins with, which every symbol there carries.
# The oldest version of each CPU's libc.so.6 (readelf -V): x86-64 2.2.5,
# i386 2.0, armhf 2.4, s390x 2.2 and ppc64 2.3 -- though on those two the
# printf family was versioned anew in 2.4, with the 128-bit long double,
# so snprintf needs 2.4 there -- mips64el (n64) and mips (o32) 2.0, and
# aarch64 and ppc64el 2.17, riscv64 2.27.
set(_dict_glibc_aarch64-linux-gnu 2.17)
set(_dict_glibc_powerpc64le-linux-gnu 2.17)
set(_dict_glibc_riscv64-linux-gnu 2.27)
set(_dict_glibc "${_dict_glibc_${_dict_triplet}}")
if(NOT _dict_glibc)
  set(_dict_glibc 2.4)
endif()
set(DICT_PACKAGE_GLIBC_MAX "${_dict_glibc}" CACHE STRING
  "Newest glibc symbol version the packaged library may require")

# The holders of the copyright and the terms of LICENSE: Debian's copyright
# file states them, and the package's maintainers are its holders.
set(_dict_license "${PROJECT_SOURCE_DIR}/LICENSE")
set(DICT_COPYRIGHT "")
set(DICT_LICENSE_TERMS "")
if(EXISTS "${_dict_license}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_dict_license}")
  file(STRINGS "${_dict_license}" _dict_lines)
  set(_dict_terms OFF)
  foreach(_dict_line IN LISTS _dict_lines)
    if(_dict_line MATCHES "^Copyright \\(c\\) ([0-9]+), (.*)$")
      set(DICT_COPYRIGHT "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
      set(_dict_holders "${CMAKE_MATCH_2}")
      set(_dict_terms ON)
    elseif(_dict_terms)
      # The License paragraph: every line indented, an empty one " .".
      if(_dict_line STREQUAL "")
        set(_dict_line ".")
      endif()
      string(APPEND DICT_LICENSE_TERMS " ${_dict_line}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "^ \\.\n" "" DICT_LICENSE_TERMS "${DICT_LICENSE_TERMS}")
  string(REGEX REPLACE "\n$" "" DICT_LICENSE_TERMS "${DICT_LICENSE_TERMS}")
endif()

# The Maintainer field of the Debian package: the project's maintainers,
# who are the holders of its copyright ("the dict authors"), at an address
# of the domain reserved as never to resolve (RFC 2606): the project
# publishes none.  Whoever makes packages for others names themselves.
if(_dict_holders)
  string(SUBSTRING "${_dict_holders}" 0 1 _dict_first)
  string(SUBSTRING "${_dict_holders}" 1 -1 _dict_rest)
  string(TOUPPER "${_dict_first}" _dict_first)
  set(_dict_maintainer "${_dict_first}${_dict_rest} <maintainers@dict.invalid>")
endif()
set(DICT_PACKAGE_MAINTAINER "" CACHE STRING
  "Maintainer field of the Debian package, \"Name <address>\" (empty: ${_dict_maintainer})")
if(DICT_PACKAGE_MAINTAINER)
  set(_dict_maintainer "${DICT_PACKAGE_MAINTAINER}")
endif()

find_program(DICT_GZIP gzip)
mark_as_advanced(DICT_GZIP)

set(CPACK_PACKAGE_NAME dict)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "dictionary values and the dict command for Tcl 8.4 and later")
set(CPACK_STRIP_FILES OFF)
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(_dict_winarch x64)
  else()
    set(_dict_winarch x86)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "dict-${PROJECT_VERSION}-windows-${_dict_winarch}")
elseif(_dict_debarch)
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_PACKAGE_FILE_NAME "dict-${PROJECT_VERSION}-linux-${_dict_debarch}")
else()
  message(STATUS "No Debian architecture known for ${_dict_triplet}: the package target makes the archive only")
  set(CPACK_GENERATOR TGZ)
  set(CPACK_PACKAGE_FILE_NAME "dict-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
endif()
# A source archive is `git archive`'s job; should package_source be run,
# it leaves out the build trees and the repository.
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")

# The Debian package; its Depends field is filled in when packaging
# (packaging/stage.cmake), from the library being packaged.
set(CPACK_DEBIAN_PACKAGE_NAME tcl-dict)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${_dict_debarch}")
set(CPACK_DEBIAN_PACKAGE_SECTION interpreters)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "tcl8.6, tcl8.6-dev")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack puts the summary above this text.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"A loadable extension that gives every Tcl interpreter from 8.4 on a
dictionary value type and the dict command with its 19 subcommands.
In interpreters of 8.5 and later it replaces their own dict command.
It reaches the interpreter only through its stub table and needs
nothing but libc.
.
The package also holds the C kit for other compiled extensions: the
header dict.h, the client stub library, pkg-config, CMake and
dictConfig.sh files, and the manual pages dict(n) and DictObj(3).")

# The Tcl whose development files the kit of a package names (dict.pc,
# dictConfig.cmake): the build's own when that is a system's, as this
# machine's Tcl is; a Tcl below the source tree or the hosts' directory (a
# host of the test matrix, built or unpacked there) is on no user's
# system, and the kit names Debian's tcl8.6-dev of the architecture
# instead, where clients are built.
set(_dict_tcl_include_dir "${TCL_INCLUDE_DIR}")
set(_dict_tcl_stub_library "${TCL_STUB_LIBRARY}")
foreach(_dir "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}" "${DICT_HOSTS_DIR}")
  string(FIND "${TCL_INCLUDE_DIR}/" "${_dir}/" _at)
  if(_dir AND _at EQUAL 0 AND NOT WIN32)
    set(_dict_tcl_include_dir /usr/include/tcl8.6)
    set(_dict_tcl_stub_library /usr/lib/${_dict_triplet}/libtclstub8.6.a)
  endif()
endforeach()
set(DICT_PACKAGE_TCL_INCLUDE_DIR "${_dict_tcl_include_dir}" CACHE STRING
  "The Tcl headers' directory that the kit of a package names")
set(DICT_PACKAGE_TCL_STUB_LIBRARY "${_dict_tcl_stub_library}" CACHE STRING
  "The Tcl stub library that the kit of a package names")
# Windows has no fixed place for Tcl: the zip is unpacked into the lib
# directory of a Tcl installed as the one it was built against (where that
# Tcl's shell finds packages), and its kit names that Tcl's files from
# there, relative to dictV/.
set(_dict_archive_tcl_include_dir "${DICT_PACKAGE_TCL_INCLUDE_DIR}")
set(_dict_archive_tcl_stub_library "${DICT_PACKAGE_TCL_STUB_LIBRARY}")
if(WIN32)
  foreach(_dict_what include_dir stub_library)
    file(RELATIVE_PATH _dict_archive_tcl_${_dict_what}
      "${HOST_TCL_PREFIX}/lib/dict${PROJECT_VERSION}" "${_dict_archive_tcl_${_dict_what}}")
  endforeach()
endif()

# The layouts of the packages (cmake/Install.cmake), installed only for
# them (packaging/config.cmake picks one per generator):
#   archive  the archives: dictV/ is the prefix and the package directory
#            at once (the library, pkgIndex.tcl and LICENSE at its top),
#            and it lies wherever it is unpacked
#   debian   the .deb: the package directory in /usr/lib/tcltk/TRIPLET/,
#            on the search path of Debian's Tcl for that architecture (and
#            of no other architecture's), dict.pc in that architecture's
#            pkg-config directory, and Debian's copyright file
dict_install_layout(COMPONENT archive EXCLUDE_FROM_ALL UNPACKED PKGDIR .
  TCL_INCLUDE_DIR "${_dict_archive_tcl_include_dir}"
  TCL_STUB_LIBRARY "${_dict_archive_tcl_stub_library}")
if(EXISTS "${_dict_license}")
  install(FILES "${_dict_license}" DESTINATION . COMPONENT archive EXCLUDE_FROM_ALL)
endif()
if(_dict_debarch)
  dict_install_layout(COMPONENT debian EXCLUDE_FROM_ALL FIXED
    PKGDIR lib/tcltk/${_dict_triplet}/dict${PROJECT_VERSION}
    PCDIR lib/${_dict_triplet}/pkgconfig
    TCL_INCLUDE_DIR "${DICT_PACKAGE_TCL_INCLUDE_DIR}"
    TCL_STUB_LIBRARY "${DICT_PACKAGE_TCL_STUB_LIBRARY}")
  # The copyright file in Debian's machine-readable form, from LICENSE.
  if(DICT_COPYRIGHT)
    set(DICT_VERSION "${PROJECT_VERSION}")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/packaging/copyright.in
      ${PROJECT_BINARY_DIR}/kit/debian/copyright @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/kit/debian/copyright
      DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_PACKAGE_NAME}
      COMPONENT debian EXCLUDE_FROM_ALL)
  endif()
endif()

# Read by the scripts below, which CPack runs.
set(CPACK_DICT_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_DICT_SYSTEM "${CMAKE_SYSTEM_NAME}")
set(CPACK_DICT_LIBRARY_FILE "${DICT_LIBRARY_FILE}")
set(CPACK_DICT_GLIBC_MAX "${DICT_PACKAGE_GLIBC_MAX}")
set(CPACK_DICT_MAINTAINER "${_dict_maintainer}")
set(CPACK_DICT_OBJDUMP "${CMAKE_OBJDUMP}")
set(CPACK_DICT_READELF "${CMAKE_READELF}")
set(CPACK_DICT_STRIP "${CMAKE_STRIP}")
set(CPACK_DICT_GZIP "${DICT_GZIP}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/packaging/config.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/packaging/stage.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/packaging/checksums.cmake")

include(CPack)
