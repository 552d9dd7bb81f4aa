#!/bin/sh
# Installs the Debian packages the build needs; quick when everything is present.
set -e
PKGS="build-essential cmake qt6-base-dev libgl-dev libgtest-dev googletest libbenchmark-dev libgdal-dev"
# `install-deps.sh fuzz`: also clang with libFuzzer and the sanitizer runtimes.
[ "${1:-}" = fuzz ] && PKGS="$PKGS clang libclang-rt-dev"
# `install-deps.sh tidy`: also clang-tidy with its run-clang-tidy driver.
[ "${1:-}" = tidy ] && PKGS="$PKGS clang-tidy"
# `install-deps.sh test`: also pdftoppm, which renders printed pages back for the tests,
# the DejaVu fonts, the only ones the widget tests draw their pictures with, and
# clang-format, which checks the layout of the code.
[ "${1:-}" = test ] && PKGS="$PKGS poppler-utils fonts-dejavu-core clang-format"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
$SUDO apt-get install -y -qq $missing
