# The part that every toolchain file for Linux on another CPU shares
# (aarch64.cmake, armhf.cmake, s390x.cmake, ppc64.cmake, ppc64el.cmake,
# mips64el.cmake, riscv64.cmake, mips.cmake).  Each of them sets, then
# includes this file:
#
#   DICT_CROSS_TRIPLET    the GNU triplet, e.g. aarch64-linux-gnu
#   DICT_CROSS_PROCESSOR  CMAKE_SYSTEM_PROCESSOR, as uname -m names the CPU
#   DICT_CROSS_QEMU       the qemu-user emulator of the CPU, e.g. qemu-aarch64
#   DICT_CROSS_FLAGS      compiler flags every program for the CPU needs
#
# The compilers are Debian's cross compilers <triplet>-gcc and -g++ (the
# package g++-<triplet>); without them configuring stops, naming the
# package.  The build is against a Tcl for that CPU, whose tclConfig.sh
# TCL_CONFIG_SH must name (cmake/TclHost.cmake refuses a cross build
# without it): a Tcl 8.4.20 host built from source, or Debian's Tcl
# unpacked into a directory ROOT (ROOT/usr/lib/<triplet>/tcl8.6/
# tclConfig.sh).  Libraries, headers and CMake packages (GoogleTest) are
# looked for in that ROOT first, then in the cross compiler's own
# /usr/<triplet>, never in this machine's directories -- but for CMake
# packages where CMAKE_PREFIX_PATH names them (a kit installed into a
# prefix); the build machine's own packages are in its multiarch
# directories, where a build for another triplet does not look.  The
# linker finds the libraries that the Tcl library needs in ROOT too.
# Programs that the build runs (try_run, the shell target) run under
# qemu-user with the same directories as the target's root file system.

if(NOT DICT_CROSS_TRIPLET)
  message(FATAL_ERROR "linux-cross.cmake is included by a toolchain file of cmake/toolchains "
    "(aarch64.cmake, armhf.cmake, s390x.cmake, ppc64.cmake, ...), not used as one itself")
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${DICT_CROSS_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${DICT_CROSS_TRIPLET})

foreach(_lang C CXX)
  if(_lang STREQUAL "C")
    set(_tool gcc)
  else()
    set(_tool g++)
  endif()
  find_program(DICT_CROSS_${_lang} ${DICT_CROSS_TRIPLET}-${_tool})
  if(NOT DICT_CROSS_${_lang})
    message(FATAL_ERROR "The cross compiler ${DICT_CROSS_TRIPLET}-${_tool} is not installed "
      "(Debian: apt-get install g++-${DICT_CROSS_TRIPLET})")
  endif()
  set(CMAKE_${_lang}_COMPILER "${DICT_CROSS_${_lang}}")
  set(CMAKE_${_lang}_FLAGS_INIT "${DICT_CROSS_FLAGS}")
endforeach()

# The root of Debian's packages that the Tcl was unpacked into, if it was.
set(_dict_root "")
if(TCL_CONFIG_SH)
  get_filename_component(_dict_config "${TCL_CONFIG_SH}" REALPATH)
  if(_dict_config MATCHES "^(.+)/usr/lib/${DICT_CROSS_TRIPLET}/tcl[0-9.]+/tclConfig\\.sh$")
    set(_dict_root "${CMAKE_MATCH_1}")
  endif()
endif()

set(CMAKE_FIND_ROOT_PATH ${_dict_root} /usr/${DICT_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

if(_dict_root)
  set(_dict_libdirs "${_dict_root}/lib/${DICT_CROSS_TRIPLET}:${_dict_root}/usr/lib/${DICT_CROSS_TRIPLET}")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${_dict_libdirs}")
  set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wl,-rpath-link,${_dict_libdirs}")
  set(_dict_sysroot "${_dict_root}")
else()
  set(_dict_sysroot "/usr/${DICT_CROSS_TRIPLET}")
endif()

find_program(DICT_CROSS_EMULATOR ${DICT_CROSS_QEMU})
if(DICT_CROSS_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${DICT_CROSS_EMULATOR};-L;${_dict_sysroot}")
endif()
