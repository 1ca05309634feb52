#!/usr/bin/env bash
# Runs the Windows build of the command line tool under Wine beside the Linux one:
# a document written on either reads the same on both, and both give the same texts.
#     windows-cli-matches-linux.sh LINUX_CLI WINDOWS_CLI WINE WINEPREFIX
set -euo pipefail
linux=$1
windows=$2
wine=$3
# UTF-8 so that Wine passes the non-ASCII file name on unchanged; English either way.
export WINEPREFIX=$4 WINEDEBUG=-all LANG=C.UTF-8 LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

on_linux() { NOMENTA_DOCUMENTS_DIR=$work/linux "$linux" "$@"; }
# Windows writes its console lines with CR LF.
on_windows() { NOMENTA_DOCUMENTS_DIR=$work/windows "$wine" "$windows" "$@" | tr -d '\r'; }
without_id() { grep -v '"labelSetId"'; }
fail() { echo "$1"; exit 1; }

on_linux new --family dlnx linux.mtl >/dev/null
on_windows new --family dlnx windows.mtl >/dev/null
[ "$(stat -c %s linux.mtl)" = "$(stat -c %s windows.mtl)" ] || fail "documents of different sizes"
# Apart from the label set's random identity the two documents are the same.
[ "$(on_linux dump linux.mtl | without_id)" = "$(on_linux dump windows.mtl | without_id)" ] ||
    fail "the Windows document differs"
[ "$(on_linux dump windows.mtl)" = "$(on_windows dump windows.mtl)" ] || fail "Windows reads the document differently"
[ "$(on_linux header windows.mtl)" = "$(on_windows header linux.mtl)" ] ||
    fail "different headers"
# A file name beyond the ANSI code page: the core's UTF-8 paths reach Windows intact.
on_windows new --family kav "标签.mtl" >/dev/null
[ -f "标签.mtl" ] || fail "the Windows tool did not write 标签.mtl"
[ "$(on_windows header "标签.mtl")" = "$(on_linux header "标签.mtl")" ] || fail "标签.mtl reads differently"

# Paths beyond the ANSI code page everywhere: a folder and a document named in Chinese
# and French, a data folder likewise (where the first start installs the language
# files), and a card whose folder is named so. Each reaches Windows intact through the
# command line, the core and the platform layer.
folder="标签 Étiquettes"
mkdir "$folder" "$work/文档 Données"
in_folder_on_linux() { NOMENTA_DOCUMENTS_DIR="$work/linux-data" "$linux" "$@"; }
in_folder_on_windows() { NOMENTA_DOCUMENTS_DIR="$work/文档 Données" "$wine" "$windows" "$@" | tr -d '\r'; }
in_folder_on_windows new --family kav "$folder/客户.mtl" >/dev/null
[ -f "$folder/客户.mtl" ] || fail "the Windows tool did not write $folder/客户.mtl"
[ -f "$work/文档 Données/Orvanex Security Systems/Touchscreen Nomenta/Languages/Chinese.lan" ] ||
    fail "the Windows tool did not install its language files in the data folder"
[ "$(in_folder_on_windows header "$folder/客户.mtl")" = "$(in_folder_on_linux header "$folder/客户.mtl")" ] ||
    fail "$folder/客户.mtl reads differently"
in_folder_on_windows names "$folder/客户.mtl" --export "$folder/名称.csv" >/dev/null
in_folder_on_linux names "$folder/客户.mtl" --export linux.csv >/dev/null
cmp "$folder/名称.csv" linux.csv || fail "the Windows export of $folder/客户.mtl differs"
cp "$work/文档 Données/Orvanex Security Systems/Touchscreen Nomenta/Languages/"*.lan "$folder/"
[ "$(in_folder_on_windows lan check "$folder/Chinese.lan")" = "$(in_folder_on_linux lan check "$folder/Chinese.lan")" ] ||
    fail "the check of $folder/Chinese.lan differs"

# The same card files from both: Linux sees its card through a mount table of its own,
# Windows through a drive table (its folder as drive E:, as subst would give it).
for card in "卡 Carte L" "卡 Carte W"; do
    mkdir -p "$work/$card/QZ80"
    printf '[INFO]\r\nLANGUAGE=19\r\nPRODUCT=3\r\nVERSION=2.1\r\n' >"$work/$card/QZ80/info.ini"
done
printf '28 1 254:0 / / rw - ext4 /dev/vda rw\n40 28 8:17 / %s rw - vfat /dev/sdb1 rw\n' \
    "$(printf '%s' "$work/卡 Carte L" | sed 's/ /\\040/g')" >"$work/mountinfo"
printf 'E:|sd|FAT32|CARD|Z:%s\r\n' "$work/卡 Carte W" >"$work/drives.txt"
cp "$folder/客户.mtl" "$folder/客户 L.mtl"
NOMENTA_MOUNTINFO=$work/mountinfo in_folder_on_linux card transfer "$folder/客户 L.mtl" "$work/卡 Carte L" >/dev/null ||
    fail "the Linux transfer failed"
NOMENTA_DRIVE_TABLE=$work/drives.txt in_folder_on_windows card transfer "$folder/客户.mtl" "$work/卡 Carte W" >/dev/null ||
    fail "the Windows transfer onto $work/卡 Carte W failed"
cards=$(cd "$work/卡 Carte L/QZ80/Label" && ls)
[ -n "$cards" ] && [ "$cards" = "$(cd "$work/卡 Carte W/QZ80/Label" && ls)" ] || fail "different card files"
for f in $cards; do
    cmp "$work/卡 Carte L/QZ80/Label/$f" "$work/卡 Carte W/QZ80/Label/$f" || fail "the card file $f differs"
done
# The import finds the copy the transfer left on the card, and prints its name intact,
# with Windows' own separators throughout.
imported=$(NOMENTA_DRIVE_TABLE=$work/drives.txt in_folder_on_windows card import "$work/卡 Carte W")
case "$imported" in
*/*) fail "the Windows import gave '$imported', with a slash" ;;
*\\QZ80\\客户.mtl) ;;
*) fail "the Windows import gave '$imported'" ;;
esac

# The formats that the Windows build cannot write are wrong arguments there (2), with
# the reason, not failed saves.
for output in report.pdf names.xlsx; do
    case $output in
    *.pdf) command=(report "$folder/客户.mtl" "$output") ;;
    *) command=(names "$folder/客户.mtl" --export "$output") ;;
    esac
    status=0
    message=$(in_folder_on_windows "${command[@]}" 2>&1 >/dev/null) || status=$?
    [ "$status" = 2 ] || fail "the Windows tool ended with $status for $output"
    case "$message" in
    *"cannot write PDF files."* | *".xlsx files are not supported by this build"*) ;;
    *) fail "the Windows tool said '$message' for $output" ;;
    esac
    [ ! -e "$output" ] || fail "the Windows tool wrote $output"
done

# The language files' texts, interface and label, the Chinese ones through GB2312.
for n in 0 1 5 40; do
    [ "$(on_linux text "$n")" = "$(on_windows text "$n")" ] || fail "text $n differs"
    [ "$(on_linux text --label "$n")" = "$(on_windows text --label "$n")" ] || fail "label text $n differs"
done
echo "the Windows tool writes and reads the same documents and texts"
