#!/usr/bin/env bash
# Builds a release of Touchscreen Nomenta and starts it. Arguments go to the program.
# On a machine without a display: xvfb-run ./run.sh
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNOMENTA_BUILD_TESTS=OFF -DNOMENTA_BUILD_BENCH=OFF >/dev/null
# AUTOMOC keeps its own record of the headers it has seen and misses a new Q_OBJECT
# header in an existing build folder; dropping its time stamps makes it look again.
find "$build" -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build "$build" --target nomenta nomenta-cli
exec "$build/src/app/nomenta" "$@"
