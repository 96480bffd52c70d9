#!/bin/sh
# SHA256SUMS beside the packages, checked the way the README tells a user
# to check a download (sha256sum -c):
#
#   checksums.sh listed    it lists exactly the archive and the .deb (on
#                          Windows the zip alone), and each passes
#   checksums.sh damaged   in a copy, a truncated archive and an altered
#                          .deb each fail by name, and the check fails
#   checksums.sh missing   in a copy without the .deb (Windows: the zip),
#                          the missing package is named, any other passes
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
    # shellcheck disable=SC2086
    want=$(printf '%s\n' $made | sort)
    if [ "$listed" = "$want" ]; then
        ok "SHA256SUMS lists $made, and nothing else"
    else
        fail "SHA256SUMS lists $made, and nothing else"; echo "$listed" | indent
    fi
    passed_all=1
    sums "$packages" || passed_all=0
    for p in $made; do named "$p: OK" || passed_all=0; done
    if [ $passed_all = 1 ]; then
        ok "each passes sha256sum -c SHA256SUMS"
    else
        fail "each passes sha256sum -c SHA256SUMS"; indent <"$tmp/sums"
    fi ;;
damaged)
    copy
    size=$(wc -c <"$tmp/copy/$archive")
    head -c $((size / 2)) "$packages/$archive" >"$tmp/copy/$archive"
    damaged="the truncated archive"
    if [ -n "$deb" ]; then
        # One byte of the .deb, halfway, changed to the next value.
        at=$(($(wc -c <"$tmp/copy/$deb") / 2))
        byte=$(dd if="$tmp/copy/$deb" bs=1 skip=$at count=1 2>/dev/null | od -An -tu1 | tr -d ' ')
        printf "\\$(printf %03o $(((byte + 1) % 256)))" | dd of="$tmp/copy/$deb" bs=1 seek=$at conv=notrunc 2>/dev/null
        if cmp -s "$tmp/copy/$deb" "$packages/$deb" || [ "$(wc -c <"$tmp/copy/$deb")" != "$(wc -c <"$packages/$deb")" ]; then
            die "the .deb was not altered in place (one byte at $at)"
        fi
        damaged="$damaged and the altered .deb"
    fi
    check_fails "sha256sum -c fails on the damaged copies" sums "$tmp/copy"
    # shellcheck disable=SC2086
    count=$(echo $made | wc -w)
    all_named=1
    for p in $made; do named "$p: FAILED" || all_named=0; done
    if [ $all_named = 1 ] && grep -q "WARNING: $count computed checksums\{0,1\} did NOT match" "$tmp/sums"; then
        ok "$damaged, each named FAILED"
    else
        fail "$damaged, each named FAILED"; indent <"$tmp/sums"
    fi ;;
missing)
    copy
    gone=${deb:-$archive}
    rm -f "$tmp/copy/$gone"
    refused=0
    sums "$tmp/copy" || refused=1
    others_pass=1
    for p in $made; do [ "$p" = "$gone" ] || named "$p: OK" || others_pass=0; done
    if [ $refused = 1 ] && named "$gone: FAILED open or read" && [ $others_pass = 1 ]; then
        ok "a missing package fails the check by name, any other passes"
    else
        fail "a missing package fails the check by name, any other passes"; indent <"$tmp/sums"
    fi ;;
*)
    die "checksums.sh: no check \"${1:-}\" (listed, damaged, missing)" ;;
esac
summary
