#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with CTest; then builds the
# tests of the readers of outside files and of the drawing layer with AddressSanitizer and UBSan
# and runs them again.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# Readers of files that come from outside (case files, list files, images), the drawing layer
# and the spreadsheet writer under the sanitizers.
sanitized_tests=(casefile listfile analysis_mcarules platform_drawing listview_images platform_spreadsheet)
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZELTAN_SANITIZE=ON -DZELTAN_BUILD_BENCH=OFF
cmake --build build-asan -j"$jobs" --target "${sanitized_tests[@]/#/test_}"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" -R "^($(IFS='|'; echo "${sanitized_tests[*]}"))\$"
