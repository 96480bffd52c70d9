#!/bin/sh
# SHA256SUMS beside the packages, checked the way the README tells a user
# to check a download (sha256sum -c):
#
#   checksums.sh listed    it lists exactly the archive and the .deb, and
#                          both pass
#   checksums.sh damaged   in a copy, a truncated archive and an altered
#                          .deb each fail by name, and the check fails
#   checksums.sh missing   in a copy without the .deb, the missing package
#                          is named
. "$(dirname "$0")/../harness/lib.sh"
. "$top/tests/packages/facts.sh"

# sums DIR: sha256sum -c SHA256SUMS in DIR, its output in $tmp/sums and
# its status returned.
sums() { (cd "$1" && sha256sum -c SHA256SUMS) >"$tmp/sums" 2>&1; }
# named TEXT: sha256sum printed that line.
named() { grep -qxF "$1" "$tmp/sums"; }

# A copy of the packages, to damage.
copy() { rm -rf "$tmp/copy" && cp -r "$packages" "$tmp/copy"; }

case ${1:-} in
listed)
    listed=$(awk '{print $2}' "$packages/SHA256SUMS" 2>/dev/null)
    want=$(printf '%s\n' "$archive" "$deb" | sort)
    if [ "$listed" = "$want" ]; then
        ok "SHA256SUMS lists $archive and $deb, and nothing else"
    else
        fail "SHA256SUMS lists $archive and $deb, and nothing else"; echo "$listed" | indent
    fi
    if sums "$packages" && named "$archive: OK" && named "$deb: OK"; then
        ok "both pass sha256sum -c SHA256SUMS"
    else
        fail "both pass sha256sum -c SHA256SUMS"; indent <"$tmp/sums"
    fi ;;
damaged)
    copy
    size=$(wc -c <"$tmp/copy/$archive")
    head -c $((size / 2)) "$packages/$archive" >"$tmp/copy/$archive"
    # One byte of the .deb, halfway, changed to the next value.
    at=$(($(wc -c <"$tmp/copy/$deb") / 2))
    byte=$(dd if="$tmp/copy/$deb" bs=1 skip=$at count=1 2>/dev/null | od -An -tu1 | tr -d ' ')
    printf "\\$(printf %03o $(((byte + 1) % 256)))" | dd of="$tmp/copy/$deb" bs=1 seek=$at conv=notrunc 2>/dev/null
    if cmp -s "$tmp/copy/$deb" "$packages/$deb" || [ "$(wc -c <"$tmp/copy/$deb")" != "$(wc -c <"$packages/$deb")" ]; then
        die "the .deb was not altered in place (one byte at $at)"
    fi
    if sums "$tmp/copy"; then
        fail "sha256sum -c fails on the damaged copies"
    else
        ok "sha256sum -c fails on the damaged copies"
    fi
    if named "$archive: FAILED" && named "$deb: FAILED" &&
       grep -q 'WARNING: 2 computed checksums did NOT match' "$tmp/sums"; then
        ok "the truncated archive and the altered .deb are each named FAILED"
    else
        fail "the truncated archive and the altered .deb are each named FAILED"; indent <"$tmp/sums"
    fi ;;
missing)
    copy
    rm -f "$tmp/copy/$deb"
    if ! sums "$tmp/copy" && named "$deb: FAILED open or read" && named "$archive: OK"; then
        ok "a missing package fails the check by name, the other passes"
    else
        fail "a missing package fails the check by name, the other passes"; indent <"$tmp/sums"
    fi ;;
*)
    die "checksums.sh: no check \"${1:-}\" (listed, damaged, missing)" ;;
esac
summary
