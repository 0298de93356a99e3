#!/usr/bin/env bash
# Builds everything and runs every test, then the core tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz target for
# ten seconds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
jobs="$(nproc)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j"$jobs"
(cd "$root/build" && ctest --output-on-failure -j"$jobs")
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DMAPEDIT_SANITIZE=ON \
      -DMAPEDIT_GUI=OFF -DMAPEDIT_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j"$jobs" --target core_tests
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j"$jobs" -L core)
"$root/scripts/fuzz.sh" 10
echo "All tests passed."
