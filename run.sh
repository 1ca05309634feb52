#!/usr/bin/env bash
# Builds a release of Touchscreen Nomenta and starts it. Arguments go to the program.
# On a machine without a display: xvfb-run ./run.sh
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNOMENTA_BUILD_TESTS=OFF -DNOMENTA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target nomenta nomenta-cli
exec "$build/src/app/nomenta" "$@"
