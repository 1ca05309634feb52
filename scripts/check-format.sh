#!/usr/bin/env bash
# Fails, naming the files, when a C++ source of the tree differs from what clang-format
# makes of it with the repository's .clang-format. Run from anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format="${CLANG_FORMAT:-clang-format}"
unformatted=()
while IFS= read -r -d '' file; do
    if ! "$clang_format" --dry-run --Werror "$file" >/dev/null 2>&1; then
        unformatted+=("$file")
    fi
done < <(find src tests bench fuzz tools \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ ${#unformatted[@]} -ne 0 ]; then
    echo "Not formatted (run: clang-format -i FILE):"
    printf '  %s\n' "${unformatted[@]}"
    exit 1
fi
echo "All C++ sources are formatted."
