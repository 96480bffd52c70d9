# Builds with this machine's compilers against the Tcl of another Debian
# release of the same CPU, installed in a root of that release (the hosts
# of tests/hosts/hosts.cmake that debian-release.sh provides), whose
# tclConfig.sh TCL_CONFIG_SH names:
#
#   cmake -S . -B b -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/debian-root.cmake \
#         -DTCL_CONFIG_SH=build/hosts/tcl8.6-debian13/lib/tclConfig.sh
#
# A program that embeds that Tcl links the root's Tcl library, which needs
# the C library of its own release: of a newer release, symbol versions
# that this machine's lacks (Debian 13's libtcl8.6 asks for GLIBC_2.38).
# The linker leaves those to the loader that runs the program -- in the
# root, where they are (tests/hosts/chroot.sh) -- instead of refusing the
# link; what the program itself leaves undefined it still refuses.

set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,--allow-shlib-undefined")
