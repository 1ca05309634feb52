#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Safe to run again: it asks apt only for the packages that are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libgl-dev
    qt6-qpa-plugins qt6-translations-l10n
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-noto-cjk libcairo2-dev
    libxlsxwriter-dev libzip-dev libexpat1-dev
    libxcb1-dev
    xvfb xauth
    fuse3 fusefat dosfstools
)
if [ "${1:-}" = "--test" ]; then
    packages+=(clang libclang-rt-14-dev clang-format desktop-file-utils appstream shared-mime-info)
    # The readers of the file type database that a desktop asks (GLib, File::MimeInfo).
    packages+=(libglib2.0-bin libfile-mimeinfo-perl xdg-utils)
    # Real readers of the report exports: pdftotext and pdfinfo, LibreOffice.
    packages+=(poppler-utils libreoffice-calc-nogui libreoffice-writer-nogui)
    # The Windows build of the core and the command line, run under Wine.
    if [ "${NOMENTA_WINDOWS_TESTS:-1}" != "0" ]; then
        packages+=(g++-mingw-w64-x86-64-posix wine64)
    fi
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
