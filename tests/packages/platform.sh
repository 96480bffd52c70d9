# shellcheck shell=sh
# The platforms of the packages, as their archives and the multi-platform
# directory name them (sourced):
#
#   package_platform SYSTEM ARCH       linux-ARCH, windows-ARCH
#   package_library PLATFORM VERSION   the file of the library there
package_platform() {
    case $1 in
        Linux) echo "linux-$2" ;;
        Windows) echo "windows-$2" ;;
        *) echo "$1-$2" ;;
    esac
}
package_library() {
    case $1 in
        windows-*) echo "dict$(echo "$2" | tr -d .).dll" ;;
        *) echo "libdict$2.so" ;;
    esac
}
