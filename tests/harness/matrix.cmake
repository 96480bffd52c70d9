# The matrix: the variants, and which suites of which variant run on which
# host.  Hosts are described in tests/hosts/hosts.cmake, suites in
# tests/harness/suites.cmake, presets in CMakePresets.json.

# --- variants -------------------------------------------------------------------

# The plain build.  Its trees also carry helgrind, which needs no build of
# its own.
dict_variant(release PRESET release)

# memcheck on a plain build, every error fatal.  GoogleTest's death tests
# are left out: their forked child dies by design, and the same cases run
# in the other variants.
dict_variant(valgrind PRESET valgrind
  TCLSH_RUNNER tests/checkers/memcheck.sh
  PROGRAM_RUNNER tests/checkers/memcheck.sh
  SKIP_C "Death")

# AddressSanitizer and UndefinedBehaviorSanitizer with the library's
# assertions on; the host's shell runs with the runtimes preloaded, and any
# report, from any process of a test, fails that test.
dict_variant(asan PRESET asan
  TCLSH_RUNNER tests/checkers/sanitizer.sh --preload
  PROGRAM_RUNNER tests/checkers/sanitizer.sh)

# ThreadSanitizer, for the threads test alone.
dict_variant(tsan PRESET tsan)

# libFuzzer with clang.
dict_variant(fuzz PRESET fuzz)

# gcov: every test of the variant counts, and the report adds them up after
# the last one.
dict_variant(coverage PRESET coverage FIXTURE coverage-counters)

# The binary packages (cmake/Packaging.cmake): the library alone, and its
# `package` target, which every test of the variant's rows reads.
dict_variant(packages PRESET packages)

# The script suite through the one directory for every platform: the
# release trees' tests, with that directory alone on TCLLIBPATH.
dict_variant(multi TREES release FIXTURE multi-archive
  TCLSH_RUNNER tests/packages/multi.sh run)

# --- rows -------------------------------------------------------------------------
# dict_run(VARIANT HOST [FROM TREEHOST] SUITE...)

# This machine's Tcl 8.6.
dict_run(release tcl8.6-amd64 script c binary soak threads fuzz-replay helgrind
                              examples kit docs bench harness readme)
dict_run(valgrind tcl8.6-amd64 script c threads fuzz-replay memcheck kit)
dict_run(asan tcl8.6-amd64 script c threads fuzz-replay sanitizer kit)
dict_run(tsan tcl8.6-amd64 tsan)
dict_run(fuzz tcl8.6-amd64 fuzz)

# The 32-bit Tcl 8.6, where `long` has 32 bits and "wideInt" is registered.
dict_run(release tcl8.6-i386 script c binary soak threads fuzz-replay kit)

# Tcl 8.4.20: the whole suite built against its own headers, and the
# library so built as a drop-in for 8.6.  Its unthreaded build takes every
# block from malloc, where AddressSanitizer sees any overrun of ours.
dict_run(release tcl8.4-amd64 script c binary soak fuzz-replay examples kit install)
dict_run(release tcl8.6-amd64 FROM tcl8.4-amd64 script)
dict_run(asan tcl8.4-amd64 script c fuzz-replay kit)
dict_run(release tcl8.4-amd64-threads threads kit)
dict_run(release tcl8.4-i386 script c binary kit)

# Tcl 8.4.20 for Windows, x86 and x64, under wine: the library as a DLL
# (its PE exports and imports), the client kit built with the same
# mingw-w64 toolchain, and an install into the host's prefix.  x64 is
# LLP64: its `long` has 32 bits, so it takes the 32-bit paths of the
# script suite with 64-bit pointers.
dict_run(release tcl8.4-win32 script c binary soak fuzz-replay examples kit install)
dict_run(release tcl8.4-win64 script c binary soak fuzz-replay examples kit install)

# Linux on other CPUs under qemu-user: arm64, armhf (32-bit), ppc64el,
# mips64el, riscv64, and the big-endian s390x, ppc64 and mips (32-bit).
# On Tcl 8.4.20 every suite that a user of the platform relies on, the
# examples, the client kit and the install into the host's prefix
# included; on Debian's Tcl 8.6 (threaded) the same but the install, which
# would write into Debian's unpacked root (its .deb is installed into a
# root of its own: package-install).
foreach(arch arm64 armhf s390x ppc64 ppc64el mips64el riscv64 mips)
  dict_run(release tcl8.4-${arch} script c binary soak fuzz-replay examples kit install)
endforeach()
foreach(arch arm64 armhf s390x ppc64el mips64el riscv64)
  dict_run(release tcl8.6-${arch} script c binary soak threads fuzz-replay examples kit)
endforeach()

# Debian 11 and 13 in clean roots, their own Tcl 8.6.11 and 8.6.16: the
# suite built here against each, the client kit, and an install with the
# default prefix into a copy of the root.
foreach(release 11 13)
  dict_run(release tcl8.6-debian${release} script c binary soak threads fuzz-replay examples kit install)
endforeach()

# Coverage over the paths that each host takes: 8.6 (with the client kit,
# so the stub library is measured too), and 8.4 amd64 and i386, where the
# "wideInt" type and a 32-bit `long` take paths that 8.6 never does.  The
# report comes last.
dict_run(coverage tcl8.6-amd64 script c soak threads fuzz-replay kit)
dict_run(coverage tcl8.4-amd64 script c)
dict_run(coverage tcl8.4-i386 script c)
dict_run(coverage tcl8.6-amd64 coverage)

# The binary packages of each architecture, made once by that
# architecture's tree and checked there (the packages themselves), then
# unpacked and used on every host of the architecture (load, client).
set(DICT_PACKAGE_SUITES package-checksums package-archive package-library package-deb
    package-install package-portability package-reproducible)
dict_run(packages tcl8.6-amd64 ${DICT_PACKAGE_SUITES} package-load package-client)
dict_run(packages tcl8.4-amd64 FROM tcl8.6-amd64 package-load package-client package-vfs)
dict_run(packages tcl8.4-amd64-threads FROM tcl8.6-amd64 package-load package-client)
dict_run(packages tcl8.6-i386 ${DICT_PACKAGE_SUITES} package-load package-client)
dict_run(packages tcl8.4-i386 FROM tcl8.6-i386 package-load package-client)
# Windows has the zip alone: no Debian package to read or install.
set(DICT_WINDOWS_PACKAGE_SUITES ${DICT_PACKAGE_SUITES})
list(REMOVE_ITEM DICT_WINDOWS_PACKAGE_SUITES package-deb package-install)
dict_run(packages tcl8.4-win32 ${DICT_WINDOWS_PACKAGE_SUITES} package-load package-client)
dict_run(packages tcl8.4-win64 ${DICT_WINDOWS_PACKAGE_SUITES} package-load package-client)

# Those of the other CPUs, made by the tree of Debian's 8.6 for the CPU, or
# of the 8.4 host where no Debian release has the CPU (ppc64, mips: their
# trees make the archive alone); the .deb installed into a copy of a root
# of its release (package-install), used there under qemu.
foreach(arch arm64 armhf s390x ppc64el mips64el riscv64)
  dict_run(packages tcl8.6-${arch} ${DICT_PACKAGE_SUITES} package-load package-client)
  dict_run(packages tcl8.4-${arch} FROM tcl8.6-${arch} package-load package-client)
endforeach()
set(DICT_ARCHIVE_PACKAGE_SUITES ${DICT_PACKAGE_SUITES})
list(REMOVE_ITEM DICT_ARCHIVE_PACKAGE_SUITES package-deb package-install)
foreach(arch ppc64 mips)
  dict_run(packages tcl8.4-${arch} ${DICT_ARCHIVE_PACKAGE_SUITES} package-load package-client)
endforeach()

# The packages built on Debian 12 (those of amd64) on Debian 11 and 13:
# loaded, used by a client, and the .deb installed into a copy of the
# release's root with its apt-get.  Debian 12's clean root is the one the
# .debs of its release are installed into (package-install of tcl8.6-amd64
# and the other CPUs); its shell loads the package too.
foreach(release 11 13)
  dict_run(packages tcl8.6-debian${release} FROM tcl8.6-amd64 package-load package-client package-install)
endforeach()
dict_run(packages tcl8.6-debian12 FROM tcl8.6-amd64 package-load)

# The one directory for every platform, made from all of those packages
# and loaded, unchanged, by every host described of Tcl 8 (Tcl 9 refuses
# it: tcl9-refusal); its zip mounted as a virtual file system (on 8.4 the
# test says why it cannot be).
dict_run(packages tcl8.6-amd64 package-multi package-vfs)
get_property(_hosts GLOBAL PROPERTY DICT_HOSTS)
foreach(host IN LISTS _hosts)
  dict_host_get(_tcl ${host} TCL)
  if(_tcl VERSION_LESS 9)
    dict_run(multi ${host} script)
  endif()
endforeach()

# Tcl 9.0 of Debian 13 beside its 8.6: the package refuses it.
dict_run(packages tcl9.0-debian13 FROM tcl8.6-amd64 tcl9-refusal)

# Every tree a row runs in, built with what its rows need.
dict_trees_made()

