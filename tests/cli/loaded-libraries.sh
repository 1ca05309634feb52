#!/usr/bin/env bash
# The libraries of the PDF writer and the workbooks are loaded when that work first
# runs, not with the programs: neither program names them among the libraries it
# needs, the command line tool loads none of them for a new document and the one it
# needs for a PDF or a workbook, and a library that cannot be loaded fails that work
# with a reason that names it, writing nothing.
#     loaded-libraries.sh OBJDUMP NOMENTA-CLI [NOMENTA] -- SONAME...
set -euo pipefail
objdump=$1
cli=$2
shift 2
programs=("$cli")
while [ "$1" != "--" ]; do
    programs+=("$1")
    shift
done
shift
sonames=("$@")
[ ${#sonames[@]} -gt 0 ] || { echo "no libraries to check"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export NOMENTA_DOCUMENTS_DIR=$work/documents LANG=C LC_ALL=C
fail() { echo "FAIL: $*"; exit 1; }

for program in "${programs[@]}"; do
    needed=$("$objdump" -p "$program" | awk '$1 == "NEEDED" { print $2 }')
    [ -n "$needed" ] || fail "$program names no libraries at all"
    for soname in "${sonames[@]}"; do
        if grep -qxF "$soname" <<<"$needed"; then fail "$(basename "$program") is linked to $soname"; fi
    done
done

# Which of the libraries a run of the tool loaded (the loader's own account).
loaded() {
    local log=$work/loader.log
    rm -f "$log".*
    LD_DEBUG=files LD_DEBUG_OUTPUT=$log "$cli" "$@" >/dev/null 2>&1 || true
    for soname in "${sonames[@]}"; do
        if cat "$log".* | grep -q "file=$soname "; then echo "$soname"; fi
    done
}
document=$work/site.mtl
"$cli" new "$document" >/dev/null
workbook=$work/source.xlsx
"$cli" names "$document" --export "$workbook" >/dev/null
[ -z "$(loaded header "$document")" ] || fail "reading a document loads $(loaded header "$document")"
for soname in "${sonames[@]}"; do
    case $soname in
    libcairo.*) output=$work/report.pdf && args=(report "$document" "$output") ;;
    libxlsxwriter.*) output=$work/names.xlsx && args=(names "$document" --export "$output") ;;
    libzip.*) output=$document && args=(names "$document" --import "$workbook") ;;
    *) fail "no work of the tool loads $soname" ;;
    esac
    grep -qxF "$soname" <<<"$(loaded "${args[@]}")" || fail "${args[0]} ${output##*.} does not load $soname"
    [ -s "$output" ] || fail "no $output written"
    # A library that is there but damaged: the work fails, names it and writes nothing.
    if [ "$output" = "$document" ]; then cp "$document" "$work/before.mtl"; else rm -f "$output"; fi
    mkdir -p "$work/damaged"
    : >"$work/damaged/$soname"
    set +e
    message=$(LD_LIBRARY_PATH=$work/damaged "$cli" "${args[@]}" 2>&1)
    status=$?
    set -e
    [ $status -ne 0 ] || fail "${args[0]} ${output##*.} succeeded without $soname"
    [[ "$message" == *"the library $soname could not be loaded"* ]] || fail "unexpected message: $message"
    if [ "$output" = "$document" ]; then
        cmp -s "$document" "$work/before.mtl" || fail "the document changed without $soname"
    else
        [ ! -e "$output" ] || fail "$output written without $soname"
    fi
    rm -f "$work/damaged/$soname"
    echo "${args[0]} ${output##*.}: loads $soname when it runs; without it: $message (exit $status)"
done
echo "not linked to: ${sonames[*]}"
