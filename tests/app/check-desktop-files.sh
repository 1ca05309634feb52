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

# A label file and a Wavefront material share "*.mtl": with the system's whole type
# database and ours in it, every reader of the database must tell them apart by their
# contents, whatever order the types are listed in.
system_types=/usr/share/mime/packages/freedesktop.org.xml
if command -v update-mime-database >/dev/null && [ -f "$system_types" ]; then
    data=$prefix/full
    mkdir -p "$data/mime/packages" "$prefix/home" "$prefix/files"
    cp /usr/share/mime/packages/*.xml "$share/mime/packages/$id.xml" "$data/mime/packages/"
    update-mime-database "$data/mime" >/dev/null
    label="$prefix/files/门 test.mtl"
    NOMENTA_DOCUMENTS_DIR=$prefix/home "$build/src/cli/nomenta-cli" new --family kav "$label" >/dev/null
    material=$prefix/files/red.mtl
    printf '# Blender MTL File: none\nnewmtl red\nKd 1.0 0.0 0.0\n' >"$material"
    # Only our database and no desktop, so that xdg-mime asks File::MimeInfo.
    desktop() {
        env -i PATH="$PATH" LANG=C.UTF-8 HOME="$prefix/home" XDG_DATA_HOME="$prefix/home" XDG_DATA_DIRS="$data" "$@"
    }
    readers=0
    check() { # READER FILE EXPECTED ANSWER
        readers=$((readers + 1))
        if [ "$4" != "$3" ]; then
            echo "$1 calls $(basename "$2") $4, not $3"
            status=1
        fi
    }
    for file in "$label:application/x-nomenta-label" "$material:model/mtl"; do
        path=${file%:*}
        type=${file##*:}
        if command -v gio >/dev/null; then
            check "GLib (gio)" "$path" "$type" \
                "$(desktop gio info -a standard::content-type "$path" | sed -n 's/^ *standard::content-type: //p')"
        fi
        if command -v mimetype >/dev/null; then
            check "File::MimeInfo (mimetype)" "$path" "$type" "$(desktop mimetype -b "$path")"
        fi
        if command -v xdg-mime >/dev/null; then
            check "xdg-mime" "$path" "$type" "$(desktop xdg-mime query filetype "$path")"
        fi
    done
    [ $status -eq 0 ] || exit $status
    [ $readers -gt 0 ] || echo "no reader of the type database installed: the file types were not told apart"
fi
echo "desktop files valid"
