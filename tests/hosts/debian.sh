# shellcheck shell=sh
# What the providers of Debian's own Tcl share (sourced after
# tests/harness/lib.sh by debian-root.sh and debian-release.sh): where
# Debian's packages come from, apt for another release or CPU without
# touching this machine's apt or dpkg, and telling a missing network from a
# failure.
#
#   debian_mirror            the archive: DICT_DEBIAN_MIRROR, default
#                            http://deb.debian.org/debian (the one this
#                            machine's own sources and debootstrap name)
#   debian_sources RELEASE   the lines of a sources.list for RELEASE: its
#                            main suite, its updates and its security suite
#   apt_private DIR RELEASE ARCH   sets apt, a command prefix: apt-get for
#                            the packages of RELEASE on ARCH, with its own
#                            sources, lists, cache and an empty dpkg status
#                            in DIR (apt-get update, download; no root, and
#                            nothing of this machine's apt or dpkg changes)
#   root_config FILE ROOT    the tclConfig.sh FILE of a Tcl in the Debian
#                            root ROOT as a build on this machine reads it:
#                            every /usr path (alone, or after -I or -L)
#                            below ROOT -- but TCL_PACKAGE_PATH, which names
#                            where the root's own shell looks for packages,
#                            as that shell sees it
#   offline LOG              true when LOG, the output of apt-get or
#                            debootstrap, says that the archive could not be
#                            reached (no network, no name service): the
#                            caller then says the host cannot be had
#                            (unavailable), where any other failure of
#                            theirs is one
debian_mirror=${DICT_DEBIAN_MIRROR:-http://deb.debian.org/debian}
debian_keyring=/usr/share/keyrings/debian-archive-keyring.gpg

debian_sources() {
    opts="[signed-by=$debian_keyring]"
    echo "deb $opts $debian_mirror $1 main"
    echo "deb $opts $debian_mirror $1-updates main"
    echo "deb $opts $debian_mirror-security $1-security main"
}

apt_private() {
    mkdir -p "$1/sources.list.d" "$1/preferences.d" "$1/lists/partial" "$1/archives/partial" || return 1
    debian_sources "$2" >"$1/sources.list" && : >"$1/status" || return 1
    apt="apt-get -q -o Dir::Etc::SourceList=$1/sources.list -o Dir::Etc::SourceParts=$1/sources.list.d
         -o Dir::Etc::PreferencesParts=$1/preferences.d -o Dir::State::Lists=$1/lists
         -o Dir::State::status=$1/status -o Dir::Cache::Archives=$1/archives
         -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
         -o APT::Architecture=$3 -o APT::Architectures=$3 -o Debug::NoLocking=true
         -o APT::Sandbox::User=$(id -un)"
}

root_config() {
    sed "/^TCL_PACKAGE_PATH=/!s#\\(['[:space:]]\\(-[IL]\\)\\{0,1\\}\\)/usr\\(['/[:space:]]\\)#\\1$2/usr\\3#g" "$1"
}

offline() {
    grep -Eq 'Temporary failure resolving|Could not resolve|Unable to connect|Network is unreachable|Could not connect|Connection (refused|timed out)|Failed getting release file|Couldn.t download|No route to host' "$1"
}
