#!/bin/sh
# Checks a package made by `make deb`: its control fields, its dependencies, its file list, and
# lintian.
#   scripts/check-deb.sh PACKAGE.deb BUILD-FOLDER
set -eu
deb=$1
build=$2
[ -f "$deb" ] || { echo "check-deb: no package $deb" >&2; exit 1; }
failed=0
fail() { echo "check-deb: $*" >&2; failed=1; }

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
field() { dpkg-deb --field "$deb" "$1"; }
expect() {
    value=$(field "$1")
    [ "$value" = "$2" ] || fail "$1 is '$value', not '$2'"
}
expect Package orvalis
expect Version "$version"
expect Architecture "$(dpkg --print-architecture)"
expect Section devel
expect Priority optional
expect Recommends "openjdk-17-jdk | default-jdk, xterm | x-terminal-emulator"
field Maintainer | grep -q '<.*@.*>' || fail "Maintainer has no address"
field Description | head -n 1 | grep -q . || fail "no Description"
"$(dirname "$0")/check-deb-depends.sh" "$deb" || failed=1

expected=$(mktemp)
actual=$(mktemp)
trap 'rm -f "$expected" "$actual"' EXIT
{
    echo ./usr/bin/orvalis
    echo ./usr/bin/orvalis-cmd
    echo ./usr/libexec/orvalis/orvalis-workbench.so
    echo ./usr/share/applications/orvalis.desktop
    echo ./usr/share/doc/orvalis/changelog.gz
    echo ./usr/share/doc/orvalis/copyright
    for size in 16x16 32x32 64x64 128x128; do
        echo ./usr/share/icons/hicolor/$size/apps/orvalis.png
        echo ./usr/share/icons/hicolor/$size/mimetypes/orvalis-text-x-java.png
    done
    echo ./usr/share/man/man1/orvalis-cmd.1.gz
    echo ./usr/share/man/man1/orvalis.1.gz
    echo ./usr/share/metainfo/org.orvalis.orvalis.metainfo.xml
    # Built only where the build found a JDK.
    for jar in orvalis-appletviewer.jar orvalis-appletviewer.jsa orvalis-appletviewer.jsa.jdk \
        orvalis-compileserver.jar; do
        if [ -f "$build/share/orvalis/$jar" ]; then
            echo ./usr/share/orvalis/$jar
        fi
    done
} | LC_ALL=C sort >"$expected"
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort >"$actual"
diff -u "$expected" "$actual" >&2 || fail "file list differs (- expected, + in the package)"
entry=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/orvalis.desktop)
echo "$entry" | grep -qx 'Exec=/usr/bin/orvalis /dde %F' ||
    fail "the desktop entry does not run /usr/bin/orvalis"
echo "$entry" | grep -qx 'Comment=Edit, build and run Java programs' ||
    fail "the desktop entry's Comment does not say what the program does"

if command -v lintian >/dev/null; then
    report=$(lintian --display-info --fail-on error "$deb") || fail "lintian reports errors"
    [ -z "$report" ] || echo "$report"
    # The programs are built with Debian's hardening flags; a note on them means the flags got lost.
    if echo "$report" | grep -q 'hardening-'; then
        fail "lintian finds programs built without hardening"
    fi
else
    fail "lintian is not installed"
fi
[ "$failed" -eq 0 ] && echo "check-deb: $deb is fine"
exit "$failed"
