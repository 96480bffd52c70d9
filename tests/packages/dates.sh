# shellcheck shell=sh
# The times that the members of the packages carry (sourced after
# tests/harness/lib.sh):
#
#   member_times PACKAGE  the distinct times of its members, in UTC
#                         (YYYY-MM-DD HH:MM:SS), a .deb, a zip (whose
#                         members' times zipinfo reads from their Unix
#                         time field) or a .tar.gz
#   source_date           the time they must carry: sets want (seconds
#                         since 1970), shown (as member_times prints it)
#                         and what ("SOURCE_DATE_EPOCH" when that is set,
#                         else "the last commit's date"); want is empty
#                         when neither is there (not a git checkout)
member_times() {
    case $1 in
        *.deb) dpkg-deb --fsys-tarfile "$1" | TZ=UTC tar --full-time -tv | awk '{print $4 " " $5}' ;;
        *.zip) TZ=UTC unzip -Z -T "$1" | awk '$1 ~ /^[-dl]/ {t = $7
                   print substr(t, 1, 4) "-" substr(t, 5, 2) "-" substr(t, 7, 2) " " \
                         substr(t, 10, 2) ":" substr(t, 12, 2) ":" substr(t, 14, 2)}' ;;
        *) TZ=UTC tar --full-time -tvzf "$1" | awk '{print $4 " " $5}' ;;
    esac | sort -u
}

source_date() {
    if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
        want=$SOURCE_DATE_EPOCH what="SOURCE_DATE_EPOCH"
    elif want=$(git -C "$top" log -1 --format=%ct 2>/dev/null) && [ -n "$want" ]; then
        what="the last commit's date"
    else
        want="" what="" shown=""
        return
    fi
    shown=$(date -u -d "@$want" '+%F %T')
}
