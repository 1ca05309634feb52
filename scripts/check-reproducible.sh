#!/usr/bin/env bash
# Builds the Debian package twice, from two clones of the committed tree in folders of
# different names and depths, without a compiler cache, and checks that both give
# byte-identical programs and packages. Takes two full builds: it is not part of
# ./test.sh.
#     scripts/check-reproducible.sh [WORK_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
work=${1:-$(mktemp -d)}
mkdir -p "$work"
work=$(cd "$work" && pwd)
export CCACHE_DISABLE=1
unset CMAKE_CXX_COMPILER_LAUNCHER

clones=("$work/one/nomenta" "$work/second/deeper/clone-2")
for clone in "${clones[@]}"; do
    rm -rf "$clone"
    git clone -q --no-local "$source" "$clone"
    echo "building in $clone"
    "$clone/scripts/build-package.sh" build/package-reproducible >"$clone.log" 2>&1 ||
        { tail -n 30 "$clone.log"; exit 1; }
done

status=0
build=build/package-reproducible
packages=()
for i in 0 1; do
    packages+=("$(ls "${clones[$i]}/$build"/nomenta_*.deb)")
    sha256sum "${packages[$i]}"
    mkdir -p "$work/unpacked-$i"
    dpkg-deb -x "${packages[$i]}" "$work/unpacked-$i"
done
# The programs as built (with their symbols) and as packaged (stripped).
for program in src/app/nomenta src/cli/nomenta-cli; do
    sha256sum "${clones[0]}/$build/$program" "${clones[1]}/$build/$program"
    cmp "${clones[0]}/$build/$program" "${clones[1]}/$build/$program" || status=1
done
for program in usr/bin/nomenta usr/bin/nomenta-cli; do
    cmp "$work/unpacked-0/$program" "$work/unpacked-1/$program" || status=1
done
cmp "${packages[0]}" "${packages[1]}" || status=1
if [ $status -eq 0 ]; then
    echo "two builds in different folders gave byte-identical programs and packages"
else
    echo "the builds differ"
fi
exit $status
