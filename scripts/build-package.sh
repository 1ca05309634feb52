#!/usr/bin/env bash
# Builds the Debian package as a Debian packager would: a Release build with the
# compiler and linker flags of dpkg-buildflags (hardening: stack protector, fortified
# functions, read-only relocations bound at start), stripped programs, file times of the
# changelog's date, then cpack. Prints the package's path.
#     scripts/build-package.sh [BUILD_FOLDER] [CMAKE_OPTIONS...]
# BUILD_FOLDER defaults to build/package; NOMENTA_PACKAGE_MAINTAINER="Name <address>"
# may stand among the options as -DNOMENTA_PACKAGE_MAINTAINER=...
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
shift || true

export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}
# CMake reads CXXFLAGS and LDFLAGS but not CPPFLAGS, which holds _FORTIFY_SOURCE. The
# flags map this folder to ".", so no path of the machine stays in the programs.
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
# Every file of the package carries the time of the latest changelog entry, as
# dpkg-buildpackage gives it, so that the same sources give the same package.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*  //p' src/app/linux/changelog.in | head -n1)" +%s)
    export SOURCE_DATE_EPOCH
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DNOMENTA_BUILD_TESTS=OFF -DNOMENTA_BUILD_BENCH=OFF "$@" >/dev/null
cmake --build "$build"
(cd "$build" && cpack -G DEB >/dev/null)
(cd "$build" && ls "$PWD"/nomenta_*.deb)
