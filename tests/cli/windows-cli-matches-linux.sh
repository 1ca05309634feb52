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
# The language files' texts, interface and label, the Chinese ones through GB2312.
for n in 0 1 5 40; do
    [ "$(on_linux text "$n")" = "$(on_windows text "$n")" ] || fail "text $n differs"
    [ "$(on_linux text --label "$n")" = "$(on_windows text --label "$n")" ] || fail "label text $n differs"
done
echo "the Windows tool writes and reads the same documents and texts"
