#!/bin/sh
# Installs the Debian packages the build and the tests need, when any is missing (weston and
# qt6-wayland run the workbench natively on Wayland in the suite);
# with "deb", also those that `make deb` needs to make and check the package.
set -e
PACKAGES="cmake make g++ qt6-base-dev qt6-base-dev-tools libqscintilla2-qt6-dev libgl-dev libx11-dev
libfontconfig-dev openjdk-17-jdk fonts-dejavu-core xvfb xauth xdotool xterm appstream
desktop-file-utils gtk-update-icon-cache weston qt6-wayland"
# `install-deps.sh bench`: also what the benchmarks need.
if [ "$1" = "bench" ]; then
    PACKAGES="$PACKAGES libx11-dev libxcb1-dev libxtst-dev libxdamage-dev libxfixes-dev"
fi
# `install-deps.sh deb`: also what `make deb` needs to make and check the package.
if [ "$1" = "deb" ]; then
    PACKAGES="$PACKAGES dpkg-dev binutils file lintian"
fi
# `install-deps.sh fuzz`: also clang with its libFuzzer runtime.
if [ "$1" = "fuzz" ]; then
    PACKAGES="$PACKAGES clang libclang-rt-14-dev"
fi
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
