# shellcheck shell=sh
# The manual pages' names, as the install rules read them for the links
# they install beside a page (cmake/Install.cmake); sourced by the docs and
# package tests after tests/harness/lib.sh.
#
#   page_names PAGE           the names of PAGE's NAME section, one a line,
#                             as Tcl's installManPage reads them (the line
#                             after .SH NAME, up to " \-")
#   page_links DIR SUFFIX FORM  the links to DictObj.3 in DIR (a man3
#                             directory) for the names of doc/DictObj.3's
#                             NAME section but its own: sets links, the
#                             number of names, and bad, those of them that
#                             have none.  FORM symlink: DIR/NAME.3SUFFIX is a
#                             symbolic link to DictObj.3SUFFIX; FORM so: a
#                             page that is `.so man3/DictObj.3`
page_names() {
    sed -n '/^\.SH NAME/{n;s/ \\-.*//;s/,/ /g;p;q;}' "$1" | tr -s ' ' '\n' | sed '/^$/d'
}

page_links() {
    links=0 bad=""
    for link_name in $(page_names "$top/doc/DictObj.3"); do
        [ "$link_name" = DictObj ] && continue
        links=$((links + 1))
        link=$1/$link_name.3$2
        case $3 in
            symlink) [ -L "$link" ] && [ "$(readlink "$link")" = "DictObj.3$2" ] ;;
            so) [ ! -L "$link" ] && [ "$(tr -d '\r' <"$link" 2>/dev/null)" = ".so man3/DictObj.3" ] ;;
        esac || bad="$bad $link_name"
    done
}
