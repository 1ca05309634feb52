#!/usr/bin/env bash
# Builds the Debian package of a build folder, unpacks it into a scratch root and runs
# the command line tool from there: it must find its installed language files and
# write the same card files as the build's own tool.
#     check-package.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
shopt -s nullglob
packages=("$work"/out/*.deb)
[ ${#packages[@]} -eq 1 ] || { echo "expected one package, found ${#packages[@]}"; exit 1; }
package=${packages[0]}
echo "package: $(basename "$package"), $(stat -c %s "$package") bytes"
echo "depends: $(dpkg-deb -f "$package" Depends)"
[ -n "$(dpkg-deb -f "$package" Depends)" ] || { echo "the package names no dependencies"; exit 1; }
# The libraries the programs load when they first write a PDF or a workbook are not
# linked, so dpkg-shlibdeps cannot see them: the package names the packages that hold them.
loaded=$(sed -n 's/^NOMENTA_LOADED_LIBRARIES:INTERNAL=//p' "$build/CMakeCache.txt" | tr ';' ' ')
for soname in $loaded; do
    owner=$(dpkg-query -S "*/$soname" 2>/dev/null | head -n1 | cut -d: -f1)
    [ -n "$owner" ] || { echo "no package here holds $soname"; exit 1; }
    [[ ", $(dpkg-deb -f "$package" Depends)," == *", $owner"[\ ,]* ]] || { echo "the package does not depend on $owner ($soname)"; exit 1; }
done
# A Chinese interface needs Qt's translations for Qt's own dialogs.
echo "recommends: $(dpkg-deb -f "$package" Recommends)"
[[ "$(dpkg-deb -f "$package" Recommends)" == *qt6-translations-l10n* ]] || { echo "Qt's translations are not recommended"; exit 1; }
dpkg-deb -x "$package" "$work/root"
installed=$work/root/usr/bin/nomenta-cli
[ -x "$installed" ] || installed=$(find "$work/root" -path '*/bin/nomenta-cli' | head -n1)
[ -x "$installed" ] || { echo "no nomenta-cli in the package"; exit 1; }
languages=$(find "$work/root" -type d -path '*/nomenta/languages' | head -n1)
[ -f "$languages/Chinese.lan" ] && [ -f "$languages/ENU_Orvanex.lan" ] || { echo "language files missing"; exit 1; }

# Two cards, presented as FAT volumes through a mount table of our own.
mkdir -p "$work/card-built/QZ80" "$work/card-installed/QZ80"
for card in card-built card-installed; do
    printf '[INFO]\r\nLANGUAGE=19\r\nPRODUCT=3\r\nVERSION=2.1\r\n' >"$work/$card/QZ80/info.ini"
done
cat >"$work/mountinfo" <<MOUNTS
28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw
40 28 8:17 / $work/card-built rw,relatime shared:2 - vfat /dev/sdb1 rw
41 28 8:33 / $work/card-installed rw,relatime shared:3 - vfat /dev/sdc1 rw
MOUNTS
export NOMENTA_MOUNTINFO=$work/mountinfo

export LANG=C LC_ALL=C
run() { # FOLDER-NAME PROGRAM ARGS...: with a data folder of its own
    local data=$work/data-$1
    shift
    NOMENTA_DOCUMENTS_DIR=$data "$@"
}

built=$build/src/cli/nomenta-cli
run built "$built" new --family kav "$work/doc.mtl" >/dev/null
run built "$built" card transfer "$work/doc.mtl" "$work/card-built" >/dev/null
cp "$work/doc.mtl" "$work/doc2.mtl"
run installed "$installed" card transfer "$work/doc2.mtl" "$work/card-installed" >/dev/null

# The label files must be identical, and there must be some.
built_files=$(cd "$work/card-built/QZ80/Label" && ls)
[ -n "$built_files" ] || { echo "the built tool wrote no label files"; exit 1; }
[ "$built_files" = "$(cd "$work/card-installed/QZ80/Label" && ls)" ] || { echo "different card files"; exit 1; }
for f in $built_files; do
    cmp "$work/card-built/QZ80/Label/$f" "$work/card-installed/QZ80/Label/$f"
done

# The installed tool reads the installed language files, not the source tree's: with
# the installed label language replaced by the English file, its label texts turn English.
chinese=$(run installed "$installed" text --label 5)
cp "$languages/ENU_Orvanex.lan" "$languages/Chinese.lan"
english=$(run swapped "$installed" text --label 5)
[ "$chinese" != "$english" ] || { echo "the installed language files are not the ones read"; exit 1; }
[ "$english" = "$(run english "$built" text 5)" ] || { echo "unexpected text '$english'"; exit 1; }
# The installed tool finds the libraries it loads for a PDF and a workbook.
if [ -n "$loaded" ]; then
    run installed "$installed" report "$work/doc.mtl" "$work/report.pdf" >/dev/null
    [ "$(head -c 4 "$work/report.pdf")" = "%PDF" ] || { echo "the installed tool wrote no PDF"; exit 1; }
    run installed "$installed" names "$work/doc.mtl" --export "$work/names.xlsx" >/dev/null
    run installed "$installed" names "$work/doc2.mtl" --import "$work/names.xlsx" >/dev/null
fi
echo "installed tool: $(echo $built_files | wc -w) identical label files, installed languages read"
