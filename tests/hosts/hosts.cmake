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
#     [TOOLCHAIN file]     the CMake toolchain that builds for it
#     [PACKAGES pkg ...]   the Debian packages that having it needs
#     [STUBS host])        its trees link that host's stub library instead
#                          of its own
#
# PREFIX is build/hosts/NAME.  The provider runs once per test run as the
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
  TOOLCHAIN cmake/toolchains/i386.cmake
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

dict_host(tcl8.4-i386
  TCL 8.4 ARCH i386 WORDSIZE 4
  PROVIDER tcl84-source.sh i386
  TCLSH bin/tclsh8.4 CONFIG lib/tclConfig.sh
  TOOLCHAIN cmake/toolchains/i386.cmake
  PACKAGES g++-12-multilib linux-libc-dev:i386 libgtest-dev:i386)

# Tcl 8.4.20 for Windows, built from the same tarball with mingw-w64
# (tcl84-windows.sh) and run by wine, headless, in a wine prefix of its own
# (wine.sh).  Win64 is LLP64: 64-bit pointers, but `long` has 32 bits and
# tcl_platform(wordSize) is 4.
dict_host(tcl8.4-win32
  TCL 8.4 ARCH x86 WORDSIZE 4 SYSTEM Windows
  PROVIDER tcl84-windows.sh win32
  TCLSH bin/tclsh84.exe CONFIG lib/tclConfig.sh
  EMULATOR tests/hosts/wine.sh
  TOOLCHAIN cmake/toolchains/mingw-i686.cmake
  PACKAGES gcc-mingw-w64-i686 g++-mingw-w64-i686 wine wine32:i386)

dict_host(tcl8.4-win64
  TCL 8.4 ARCH x64 WORDSIZE 4 SYSTEM Windows
  PROVIDER tcl84-windows.sh win64
  TCLSH bin/tclsh84.exe CONFIG lib/tclConfig.sh
  EMULATOR tests/hosts/wine.sh
  TOOLCHAIN cmake/toolchains/mingw-x86_64.cmake
  PACKAGES gcc-mingw-w64-x86-64 g++-mingw-w64-x86-64 wine wine64)

# Linux on other CPUs, each run under qemu-user with its root file system
# given (qemu.sh: qemu -L ROOT), so that no machine-wide binfmt
# registration is needed; s390x and ppc64 are big-endian.  Tcl 8.4.20 is
# cross-compiled from the same tarball; the root is the cross compiler's
# own /usr/<triplet>, which has no GoogleTest, so the C tests build it from
# Debian's source of it (googletest).  The 32-bit armhf guests keep their
# scratch files on tmpfs (qemu.sh --tmpfs tells why).
dict_host(tcl8.4-arm64
  TCL 8.4 ARCH arm64 WORDSIZE 8
  PROVIDER tcl84-source.sh arm64
  TCLSH bin/tclsh8.4 CONFIG lib/tclConfig.sh
  EMULATOR tests/hosts/qemu.sh qemu-aarch64 /usr/aarch64-linux-gnu
  TOOLCHAIN cmake/toolchains/aarch64.cmake
  PACKAGES qemu-user g++-aarch64-linux-gnu googletest)

dict_host(tcl8.4-armhf
  TCL 8.4 ARCH armhf WORDSIZE 4
  PROVIDER tcl84-source.sh armhf
  TCLSH bin/tclsh8.4 CONFIG lib/tclConfig.sh
  EMULATOR tests/hosts/qemu.sh --tmpfs qemu-arm /usr/arm-linux-gnueabihf
  TOOLCHAIN cmake/toolchains/armhf.cmake
  PACKAGES qemu-user g++-arm-linux-gnueabihf googletest)

dict_host(tcl8.4-s390x
  TCL 8.4 ARCH s390x WORDSIZE 8
  PROVIDER tcl84-source.sh s390x
  TCLSH bin/tclsh8.4 CONFIG lib/tclConfig.sh
  EMULATOR tests/hosts/qemu.sh qemu-s390x /usr/s390x-linux-gnu
  TOOLCHAIN cmake/toolchains/s390x.cmake
  PACKAGES qemu-user g++-s390x-linux-gnu googletest)

dict_host(tcl8.4-ppc64
  TCL 8.4 ARCH ppc64 WORDSIZE 8
  PROVIDER tcl84-source.sh ppc64
  TCLSH bin/tclsh8.4 CONFIG lib/tclConfig.sh
  EMULATOR tests/hosts/qemu.sh qemu-ppc64 /usr/powerpc64-linux-gnu
  TOOLCHAIN cmake/toolchains/ppc64.cmake
  PACKAGES qemu-user g++-powerpc64-linux-gnu googletest)

# Debian's own Tcl 8.6 for those CPUs that are Debian release
# architectures (not ppc64), unpacked from its packages into a root below
# the prefix (installed, tcl8.6:ARCH would replace this machine's
# tclsh8.6).  Debian's stub library for arm64 and armhf needs the loader,
# where its stack protector's guard lives, so their trees link the stub
# library of the 8.4 host of the same CPU instead (STUBS).
dict_host(tcl8.6-arm64
  TCL 8.6 ARCH arm64 WORDSIZE 8 THREADED
  PROVIDER debian-root.sh arm64
  TCLSH bin/tclsh CONFIG lib/tclConfig.sh
  EMULATOR tests/hosts/qemu.sh qemu-aarch64 ${DICT_HOSTS_DIR}/tcl8.6-arm64/root
  TOOLCHAIN cmake/toolchains/aarch64.cmake
  PACKAGES qemu-user g++-aarch64-linux-gnu
  STUBS tcl8.4-arm64)

dict_host(tcl8.6-armhf
  TCL 8.6 ARCH armhf WORDSIZE 4 THREADED
  PROVIDER debian-root.sh armhf
  TCLSH bin/tclsh CONFIG lib/tclConfig.sh
  EMULATOR tests/hosts/qemu.sh --tmpfs qemu-arm ${DICT_HOSTS_DIR}/tcl8.6-armhf/root
  TOOLCHAIN cmake/toolchains/armhf.cmake
  PACKAGES qemu-user g++-arm-linux-gnueabihf
  STUBS tcl8.4-armhf)

dict_host(tcl8.6-s390x
  TCL 8.6 ARCH s390x WORDSIZE 8 THREADED
  PROVIDER debian-root.sh s390x
  TCLSH bin/tclsh CONFIG lib/tclConfig.sh
  EMULATOR tests/hosts/qemu.sh qemu-s390x ${DICT_HOSTS_DIR}/tcl8.6-s390x/root
  TOOLCHAIN cmake/toolchains/s390x.cmake
  PACKAGES qemu-user g++-s390x-linux-gnu)

# The host a tree configured by hand stands for, and whose rows carry the
# checks that need only one host (the examples' data, the harness itself).
set(DICT_DEFAULT_HOST tcl8.6-amd64)
