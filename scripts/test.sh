#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests: once in a
# normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs="$(nproc)"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMORA_SANITIZE=ON -DLUMORA_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
log=build-asan/Testing/sanitizer-run.log
mkdir -p "$(dirname "$log")"
if ! ctest --test-dir build-asan --output-on-failure -j"$jobs" 2>&1 | tee "$log"; then
  # Now and then the leak checker itself crashes while it stops the threads at
  # exit ("LeakSanitizer has encountered a fatal error"), after the test has
  # passed. Only when that is all that failed are those tests run once more.
  failed="$(wc -l < build-asan/Testing/Temporary/LastTestsFailed.log)"
  crashed="$(grep -c 'LeakSanitizer has encountered a fatal error' "$log" || true)"
  if [ "$failed" -gt 0 ] && [ "$crashed" -ge "$failed" ] && ! grep -q 'ERROR: LeakSanitizer: detected memory leaks' "$log"; then
    echo "The leak checker crashed in $failed test(s); running them again."
    ctest --test-dir build-asan --output-on-failure --rerun-failed
  else
    exit 1
  fi
fi
