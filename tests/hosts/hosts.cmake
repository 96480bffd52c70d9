# The hosts: every interpreter that a suite can run on, one entry each.
# Nothing else in the project describes a host; a suite runs on a host by
# naming it here (tests/harness/matrix.cmake).
#
#   dict_host(NAME
#     TCL 8.4|8.6          the version the host reports (info tclversion)
#     ARCH a               its CPU, Debian's name (amd64, i386, ...; on
#                          Windows x86 and x64)
#     [SYSTEM s]           its operating system: Linux (default), Windows
#     WORDSIZE 4|8         its tcl_platform(wordSize)
#     [THREADED]           built with thread support
#     PROVIDER script args how it is had: tests/hosts/<script> PREFIX args...
#                          makes PREFIX/<TCLSH> and PREFIX/<CONFIG>
#     TCLSH path           its shell, below PREFIX
#     CONFIG path          its tclConfig.sh, below PREFIX
#     [EMULATOR cmd ...]   what runs its programs (none: they run directly)
#     [TOOLCHAIN file]     the CMake toolchain that builds for it (a name
#                          alone: cmake/toolchains/NAME.cmake)
#     [PACKAGES pkg ...]   the Debian packages that having it needs
#     [STUBS host])        its trees link that host's stub library instead
#                          of its own
#
# These facts are the list DICT_HOST_FACTS of tests/harness/harness.cmake,
# which each host's file for the shell side gives as DICT_HOST_KEY; a new
# fact is added there.  PREFIX is build/hosts/NAME.  The provider runs once per test run as the
# fixture hosts/NAME; a host that cannot be had on this machine (no source
# tarball, no root to install its packages) is skipped with the reason,
# unless DICT_REQUIRE_HOSTS names it (or is "all"), when that is a failure.
# A host that is had but whose shell does not start, or reports other
# facts than its entry, is always a failure.

# This machine's own interpreter: Debian's tclsh8.6 and tcl8.6-dev.
dict_host(tcl8.6-amd64
  TCL 8.6 ARCH amd64 WORDSIZE 8 THREADED
  PROVIDER system.sh
  TCLSH bin/tclsh CONFIG lib/tclConfig.sh)

# Debian's 32-bit Tcl beside it, run by a small shell of our own
# (hostshell.c): the i386 tclsh cannot be installed beside the amd64 one.
# The i386 hosts need gcc -m32: g++-12-multilib, and the i386 kernel
# headers (linux-libc-dev:i386) for <asm/...>.  Not g++-multilib: its
# gcc-multilib, which would give those headers, conflicts with each of
# Debian's cross compilers (g++-aarch64-linux-gnu, ...), and installing
# either removes the other.
dict_host(tcl8.6-i386
  TCL 8.6 ARCH i386 WORDSIZE 4 THREADED
  PROVIDER debian-i386.sh
  TCLSH bin/tclsh CONFIG lib/tclConfig.sh
  TOOLCHAIN i386
  PACKAGES g++-12-multilib linux-libc-dev:i386 tcl8.6-dev:i386 libtcl8.6:i386 libgtest-dev:i386)

# Tcl 8.4.20, built from the source tarball beside the project.
dict_host(tcl8.4-amd64
  TCL 8.4 ARCH amd64 WORDSIZE 8
  PROVIDER tcl84-source.sh amd64
  TCLSH bin/tclsh8.4 CONFIG lib/tclConfig.sh)

dict_host(tcl8.4-amd64-threads
  TCL 8.4 ARCH amd64 WORDSIZE 8 THREADED
  PROVIDER tcl84-source.sh amd64 threads
  TCLSH bin/tclsh8.4 CONFIG lib/tclConfig.sh)

# Tcl 8.4.20 cross-built from the same tarball for other platforms, one
# line each (dict_cross_platform reads them):
#
#   NAME ARCH WORDSIZE TOOLCHAIN RUN [PACKAGE...]
#
# The host is tcl8.4-NAME, its CPU ARCH, its tcl_platform(wordSize)
# WORDSIZE, built with cmake/toolchains/TOOLCHAIN.cmake and the PACKAGEs;
# RUN is how its programs run here:
#   -             directly (i386, built with gcc -m32 as tcl8.6-i386 is);
#   wine          Windows, built with mingw-w64 (tcl84-windows.sh) and run
#                 by wine, headless, in a wine prefix of its own (wine.sh);
#                 Win64 is LLP64: 64-bit pointers, but `long` has 32 bits
#                 and tcl_platform(wordSize) is 4;
#   QEMU/TRIPLET  Linux on another CPU, cross-compiled with g++-TRIPLET and
#                 run under qemu-user's QEMU with the root file system given
#                 (qemu.sh: qemu -L ROOT), so that no machine-wide binfmt
#                 registration is needed; the root is the cross compiler's
#                 own /usr/TRIPLET, which has no GoogleTest, so the C tests
#                 build it from Debian's source of it (googletest); 32-bit
#                 guests keep their scratch files on tmpfs (qemu.sh --tmpfs
#                 tells why).  s390x, ppc64 and mips (32-bit, o32: the
#                 CPU of many older embedded devices) are big-endian.
set(DICT_CROSS_PLATFORMS
  "i386  i386  4 i386         -    g++-12-multilib linux-libc-dev:i386 libgtest-dev:i386"
  "win32 x86   4 mingw-i686   wine gcc-mingw-w64-i686 g++-mingw-w64-i686 wine wine32:i386"
  "win64 x64   4 mingw-x86_64 wine gcc-mingw-w64-x86-64 g++-mingw-w64-x86-64 wine wine64"
  "arm64 arm64 8 aarch64      qemu-aarch64/aarch64-linux-gnu"
  "armhf armhf 4 armhf        qemu-arm/arm-linux-gnueabihf"
  "s390x s390x 8 s390x        qemu-s390x/s390x-linux-gnu"
  "ppc64 ppc64 8 ppc64        qemu-ppc64/powerpc64-linux-gnu"
  "ppc64el  ppc64el  8 ppc64el  qemu-ppc64le/powerpc64le-linux-gnu"
  "mips64el mips64el 8 mips64el qemu-mips64el/mips64el-linux-gnuabi64"
  "riscv64  riscv64  8 riscv64  qemu-riscv64/riscv64-linux-gnu"
  "mips     mips     4 mips     qemu-mips/mips-linux-gnu")

# dict_cross_platform(NAME ROOT): the platform NAME of DICT_CROSS_PLATFORMS,
# in the caller's _cross_run (its RUN), _cross_facts (its facts as dict_host
# takes them, but the packages) and _cross_packages (those its build and
# its RUN need), a qemu guest's root file system being ROOT (TRIPLET in it
# stands for the platform's triplet).
function(dict_cross_platform name root)
  foreach(line IN LISTS DICT_CROSS_PLATFORMS)
    separate_arguments(packages UNIX_COMMAND "${line}")
    list(POP_FRONT packages platform arch wordsize toolchain run)
    if(NOT platform STREQUAL name)
      continue()
    endif()
    set(facts ARCH ${arch} WORDSIZE ${wordsize} TOOLCHAIN ${toolchain})
    if(run STREQUAL "wine")
      list(APPEND facts SYSTEM Windows EMULATOR tests/hosts/wine.sh)
    elseif(run MATCHES "^(qemu-[^/]+)/(.+)$")
      set(qemu "${CMAKE_MATCH_1}")
      set(triplet "${CMAKE_MATCH_2}")
      string(REPLACE "TRIPLET" "${triplet}" root "${root}")
      set(tmpfs "")
      if(wordsize EQUAL 4)
        set(tmpfs --tmpfs)
      endif()
      list(APPEND facts EMULATOR tests/hosts/qemu.sh ${tmpfs} ${qemu} ${root})
      list(PREPEND packages qemu-user g++-${triplet})
    endif()
    set(_cross_run "${run}" PARENT_SCOPE)
    set(_cross_facts ${facts} PARENT_SCOPE)
    set(_cross_packages ${packages} PARENT_SCOPE)
    return()
  endforeach()
  message(FATAL_ERROR "no platform ${name} in DICT_CROSS_PLATFORMS (tests/hosts/hosts.cmake)")
endfunction()

foreach(_line IN LISTS DICT_CROSS_PLATFORMS)
  string(REGEX MATCH "^[^ ]+" _name "${_line}")
  dict_cross_platform(${_name} /usr/TRIPLET)
  set(_provider tcl84-source.sh)
  set(_tclsh bin/tclsh8.4)
  if(_cross_run STREQUAL "wine")
    set(_provider tcl84-windows.sh)
    set(_tclsh bin/tclsh84.exe)
  elseif(NOT _cross_run STREQUAL "-")
    list(APPEND _cross_packages googletest)
  endif()
  dict_host(tcl8.4-${_name} TCL 8.4 PROVIDER ${_provider} ${_name} TCLSH ${_tclsh}
    CONFIG lib/tclConfig.sh ${_cross_facts} PACKAGES ${_cross_packages})
endforeach()

# Debian's own Tcl 8.6 for those CPUs that are Debian release
# architectures (not ppc64, nor mips since Debian 10), unpacked from its
# packages into a root below the prefix (installed, tcl8.6:ARCH would
# replace this machine's tclsh8.6), one line each: the platform, the
# Debian release whose Tcl it is (- for this machine's own; riscv64 is a
# release architecture from Debian 13 on), and facts of its own.  Debian's
# stub library for arm64, armhf, mips64el and riscv64 needs the loader,
# where its stack protector's guard lives, so their trees link the stub
# library of the 8.4 host of the same CPU instead (STUBS).  The root of
# another release has no GoogleTest (debian-root.sh tells why): the C
# tests build it from Debian's source.
foreach(_line
    "arm64    -      STUBS tcl8.4-arm64"
    "armhf    -      STUBS tcl8.4-armhf"
    "s390x    -"
    "ppc64el  -"
    "mips64el -      STUBS tcl8.4-mips64el"
    "riscv64  trixie STUBS tcl8.4-riscv64")
  separate_arguments(_own UNIX_COMMAND "${_line}")
  list(POP_FRONT _own _name _release)
  dict_cross_platform(${_name} "${DICT_HOSTS_DIR}/tcl8.6-${_name}/root")
  set(_provider debian-root.sh ${_name})
  if(NOT _release STREQUAL "-")
    list(APPEND _provider ${_release})
    list(APPEND _cross_packages googletest)
  endif()
  dict_host(tcl8.6-${_name} TCL 8.6 THREADED PROVIDER ${_provider}
    TCLSH bin/tclsh CONFIG lib/tclConfig.sh ${_cross_facts} PACKAGES ${_cross_packages} ${_own})
endforeach()

# The host a tree configured by hand stands for, and whose rows carry the
# checks that need only one host (the examples' data, the harness itself).
set(DICT_DEFAULT_HOST tcl8.6-amd64)

# --- other Debian releases: clean roots made by debootstrap -------------------

# Debian 11 (Tcl 8.6.11, glibc 2.31), 12 (8.6.13, this machine's release)
# and 13 (8.6.16, and Tcl 9.0 beside it), each a clean root of its own
# below the hosts' directory (debian-release.sh: debootstrap, then the
# release's own apt-get), whose shell runs in the root (chroot.sh), one
# line each: the release's number and name, how its programs run (- in
# the root; Debian 11's C library is older than the one those programs are
# built with, so there they run on this machine, against the root's Tcl
# library: --programs-here), and what its root holds besides the Tcl and
# what a user needs to build a client extension against an installed
# package (DICT_ROOT_PACKAGES).  Trees are built here, with this machine's
# compilers, against the root's Tcl (cmake/toolchains/debian-root.cmake).
# The roots of 12 and 13 have the Tcl library of the other architectures
# of their release, whose .deb is installed into a copy of them
# (DICT_DEB_ROOT below), and the static qemu that runs those CPUs' shells
# there; that of 12 also gcc -m32 and the i386 Tcl headers, with which the
# i386 client is built there.
set(DICT_ROOT_PACKAGES tcl8.6 tcl8.6-dev pkg-config cmake gcc g++ make libc6-dev)
foreach(_line
    "11 bullseye --programs-here"
    "12 bookworm - gcc-multilib tcl8.6-dev:i386 libtcl8.6:i386 libtcl8.6:arm64 libtcl8.6:armhf
                   libtcl8.6:s390x libtcl8.6:ppc64el libtcl8.6:mips64el qemu-user-static"
    "13 trixie   - libtcl8.6:riscv64 qemu-user-static")
  separate_arguments(_own UNIX_COMMAND "${_line}")
  list(POP_FRONT _own _number _release _run)
  if(_run STREQUAL "-")
    set(_run "")
  endif()
  dict_host(tcl8.6-debian${_number} TCL 8.6 ARCH amd64 WORDSIZE 8 THREADED
    PROVIDER debian-release.sh ${_release} tclsh8.6 ${DICT_ROOT_PACKAGES} ${_own}
    TCLSH bin/tclsh CONFIG lib/tclConfig.sh
    EMULATOR tests/hosts/chroot.sh ${_run} ${DICT_HOSTS_DIR}/debian-${_release}
    TOOLCHAIN debian-root PACKAGES debootstrap)
endforeach()

# Tcl 9.0 of Debian 13, in the same root: it searches the directories of
# Tcl 8.6 for packages too, and the package must refuse it, clearly (the
# suite tcl9-refusal).  Nothing is built for it.  (Its tcl_platform has
# no "threaded": Tcl 9 is threaded always; the entry says what the shell
# reports.)
dict_host(tcl9.0-debian13
  TCL 9.0 ARCH amd64 WORDSIZE 8
  PROVIDER debian-release.sh trixie tclsh9.0 tcl9.0 tcl8.6
  TCLSH bin/tclsh CONFIG lib/tclConfig.sh
  EMULATOR tests/hosts/chroot.sh ${DICT_HOSTS_DIR}/debian-trixie
  PACKAGES debootstrap)

# The root that each architecture's .deb is installed into, a fresh copy
# for each test (tests/packages/install.sh): that of Debian 12, this
# machine's release, whose Tcl the packages are built against -- but for
# riscv64, a release architecture from Debian 13 on.  A host of a root
# installs into a copy of its own.
set(DICT_DEB_ROOT tcl8.6-debian12)
set(DICT_DEB_ROOT_riscv64 tcl8.6-debian13)
