#!/usr/bin/env bash
# Builds the test configuration (AddressSanitizer and UBSan) and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh --test
build=build/test
windows_options=()
if [ "${NOMENTA_WINDOWS_TESTS:-1}" != "0" ]; then
    # The core, the command line and the core tests cross-built for Windows; the test
    # build's CTest runs them under Wine, so their result shows in its summary.
    windows=build/windows
    cmake -S . -B "$windows" -G Ninja -DCMAKE_BUILD_TYPE=Debug --toolchain cmake/mingw-w64-x86_64.cmake \
        -DNOMENTA_BUILD_GUI=OFF -DNOMENTA_BUILD_BENCH=OFF -DNOMENTA_WARNINGS_AS_ERRORS=ON >/dev/null
    cmake --build "$windows"
    windows_options=(-DNOMENTA_WINDOWS_BUILD_DIR="$PWD/$windows")
else
    windows_options=(-DNOMENTA_WINDOWS_BUILD_DIR=)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNOMENTA_SANITIZE=ON -DNOMENTA_WARNINGS_AS_ERRORS=ON \
    "${windows_options[@]}" >/dev/null
# AUTOMOC keeps its own record of the headers it has seen and misses a new Q_OBJECT
# header in an existing build folder; dropping its time stamps makes it look again.
find "$build" -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build "$build"

# The core, the command line and the fuzz targets once more with clang (the README's fuzz
# build), so that a warning only clang gives in the core stops the run as well. The tests
# and the GUI are left out: they would add half the test build's time.
clang_build=build/clang
cmake -S . -B "$clang_build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DNOMENTA_BUILD_FUZZ=ON \
    -DNOMENTA_BUILD_TESTS=OFF -DNOMENTA_BUILD_GUI=OFF -DNOMENTA_BUILD_BENCH=OFF \
    -DNOMENTA_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build "$clang_build"

# The core tests once more under ThreadSanitizer, on request: it doubles the build.
if [ "${NOMENTA_TSAN:-0}" = 1 ]; then
    tsan=build/tsan
    cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNOMENTA_TSAN=ON \
        -DNOMENTA_BUILD_GUI=OFF -DNOMENTA_BUILD_BENCH=OFF >/dev/null
    cmake --build "$tsan" --target nomenta_core_tests
    # ThreadSanitizer's memory layout does not fit every randomised address space;
    # without randomisation it always does.
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
        setarch "$(uname -m)" -R "$tsan/tests/nomenta_core_tests" --gtest_brief=1
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
ctest --output-on-failure -j"$(nproc)"
