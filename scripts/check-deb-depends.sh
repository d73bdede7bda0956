#!/bin/sh
# Checks that a package's Depends names exactly the packages that hold the libraries its programs
# link: the NEEDED entries of every ELF file in it, looked up in this machine's dpkg database. A
# list kept by hand went stale when a library left the link, and nothing noticed.
#   scripts/check-deb-depends.sh PACKAGE.deb
set -eu
deb=$1
[ -f "$deb" ] || { echo "check-deb: no package $deb" >&2; exit 1; }
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb --extract "$deb" "$tree"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
failed=0
fail() { echo "check-deb: $*" >&2; failed=1; }

# "LIBRARY PACKAGE" lines, PACKAGE "-" where no installed package holds the library.
needed=$(find "$tree" -type f | while read -r file; do
    readelf -h "$file" >/dev/null 2>&1 || continue
    readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'
done | LC_ALL=C sort -u | while read -r library; do
    owner=$(dpkg -S "*/$multiarch/$library" 2>/dev/null | sed -n 's/^\([^:,]*\).*/\1/p' | sort -u)
    echo "$library ${owner:--}"
done)
[ -n "$needed" ] || fail "no program in the package links a library"
expected=$(echo "$needed" | awk '$2 != "-" { print $2 }' | LC_ALL=C sort -u)
for library in $(echo "$needed" | awk '$2 == "-" { print $1 }'); do
    fail "no installed package holds $library"
done

# Depends, one clause a line, its alternatives side by side, without versions and architectures.
clauses=$(dpkg-deb --field "$deb" Depends | tr ',' '\n' |
    sed -e 's/([^)]*)//g' -e 's/:[a-z0-9]*//g' -e 's/|/ /g' -e 's/^ *//' -e 's/ *$//' | grep . ||
    true)
named=$(echo "$clauses" | tr ' ' '\n' | grep . || true)

for package in $expected; do
    if ! echo "$named" | grep -qx "$package"; then
        libraries=$(echo "$needed" | awk -v p="$package" '$2 == p { print $1 }' | tr '\n' ' ')
        fail "Depends lacks $package (for ${libraries% })"
    fi
done
# A clause is needed when one of its alternatives is.
extra=$(echo "$clauses" | while read -r clause; do
    [ -n "$clause" ] || continue
    for package in $clause; do
        echo "$expected" | grep -qx "$package" && continue 2
    done
    echo "$clause"
done)
[ -z "$extra" ] || echo "$extra" | while read -r clause; do
    echo "check-deb: Depends names $clause, which no program in the package needs" >&2
done
[ -z "$extra" ] || failed=1
exit "$failed"
