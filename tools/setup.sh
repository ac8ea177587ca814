#!/bin/sh
# Installs the Debian packages the build and the tests need, once: quiet
# and quick when everything is there already.
set -e
PACKAGES="cmake ninja-build g++ gcc-multilib g++-multilib libgtest-dev libgmock-dev \
libbenchmark-dev nasm binutils llvm fpc python3 binutils-mingw-w64-i686 gcc-mingw-w64-i686 g++-mingw-w64-i686 wine wine32:i386 \
zip unzip 7zip libpng-dev:i386 zlib1g-dev:i386 libx11-dev:i386 xfonts-100dpi xfonts-base xvfb \
postgresql libodbc2:i386 odbc-postgresql:i386 netpbm"
# os2run's window manager: 32-bit libpng and zlib (pictures, fonts), the
# 32-bit X library (loaded only by --display), the bitmap fonts it maps
# the PM faces to, and the virtual X server its display test runs on.
# The database layer's tests: the PostgreSQL server (a cluster of their
# own, started by the tests), and os2run's call-level interface, the
# 32-bit ODBC driver manager with the 32-bit PostgreSQL driver.  netpbm
# reads back the bitmaps the class library writes.
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
# Wine's 32-bit loader (wine32) is a package of the i386 architecture.
dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing >/dev/null
