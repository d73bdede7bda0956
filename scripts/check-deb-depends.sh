#!/bin/sh
# Checks that a package's Depends names exactly the packages that hold the libraries its programs
# link: the NEEDED entries of every ELF file in it, looked up in this machine's dpkg database. A
# list kept by hand went stale when a library was dropped from the link, and nothing noticed.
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

# "library package" pairs, one a line, for every library a program of the package needs.
needed=$(find "$tree" -type f | while read -r file; do
    readelf -h "$file" >/dev/null 2>&1 || continue
    readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'
done | LC_ALL=C sort -u | while read -r library; do
    owner=$(dpkg -S "*/$multiarch/$library" 2>/dev/null | sed -n 's/^\([^:,]*\).*/\1/p' | sort -u)
    echo "$library ${owner:--}"
done)
[ -n "$needed" ] || fail "no program in the package links a library"

# The package names of Depends, each clause on a line with its alternatives, without versions.
clauses=$(dpkg-deb --field "$deb" Depends | tr ',' '\n' |
    sed -e 's/([^)]*)//g' -e 's/:[a-z0-9]*//g' -e 's/|/ /g' -e 's/^ *//' -e 's/ *$//' | grep . || true)
expected=$(echo "$needed" | awk '$2 != "-" { print $2 }' | LC_ALL=C sort -u)

echo "$needed" | awk '$2 == "-" { print $1 }' | while read -r library; do
    [ -n "$library" ] && echo "check-deb: no installed package holds $library" >&2
done
echo "$needed" | grep -q ' -$' && failed=1
for package in $expected; do
    echo "$clauses" | tr ' ' '\n' | grep -qx "$package" ||
        fail "Depends lacks $package (for $(echo "$needed" | awk -v p="$package" '$2 == p { print $1 }' | tr '\n' ' ' | sed 's/ $//'))"
done
echo "$clauses" | while read -r clause; do
    [ -n "$clause" ] || continue
    wanted=0
    for package in $clause; do
        echo "$expected" | grep -qx "$package" && wanted=1
    done
    [ "$wanted" -eq 1 ] || { echo "check-deb: Depends names $clause, which no program in the package needs" >&2; echo extra; }
done | grep -q extra && failed=1
exit "$failed"
