#!/usr/bin/env bash
# Installs the desktop files of the program (menu entry, AppStream description, label
# file type, icons) into a temporary prefix and has the desktop's own validators read
# them. Skips (77) when the validators are not installed.
#
#     tests/app/check-desktop-files.sh BUILD_FOLDER
set -euo pipefail

build=${1:?the build folder}
for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --component desktop --prefix "$prefix" >/dev/null

id=com.orvanex.TouchscreenNomenta
share=$prefix/share
status=0
for file in "applications/$id.desktop" "metainfo/$id.metainfo.xml" "mime/packages/$id.xml"; do
    if [ ! -f "$share/$file" ]; then
        echo "not installed: $file"
        status=1
    fi
done
for size in 16 24 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
    if [ ! -f "$icon" ]; then
        echo "not installed: the ${size} pixel icon"
        status=1
    elif [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" != "$(printf '%08x%08x' "$size" "$size")" ]; then
        echo "the ${size} pixel icon is not ${size} x ${size} pixels"
        status=1
    fi
done
[ $status -eq 0 ] || exit $status

desktop-file-validate "$share/applications/$id.desktop"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml"
grep -q '^MimeType=application/x-nomenta-label;$' "$share/applications/$id.desktop"
grep -q '^Exec=nomenta %f$' "$share/applications/$id.desktop"
if command -v update-mime-database >/dev/null; then
    # Reads the type as the desktop does; a malformed package is an error here.
    XDG_DATA_DIRS="$share" update-mime-database "$share/mime"
    grep -q '^application/x-nomenta-label:\*\.mtl$' "$share/mime/globs"
    grep -q 'application/x-nomenta-label' "$share/mime/magic"
fi
echo "desktop files valid"
