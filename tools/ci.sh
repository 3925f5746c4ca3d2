#!/usr/bin/env bash
# The test command (README) and CI (.ci/run): two configurations, one per
# compiler, both warning-clean (-Werror); docs/architecture.md ("The test
# command") says what keeps it within its time.
#  1. clang 14 with AddressSanitizer and UndefinedBehaviorSanitizer (-O1):
#     every unit test, the whole-program tests but those labelled "long",
#     and every fuzz target built as a libFuzzer program, its seeds
#     replayed and then fuzzed for VARDLE_CI_FUZZ_SECONDS (default 5)
#     seconds (build-test/).
#  2. GCC 12, Release: the whole tree optimized, every test (the long
#     whole-program runs and season games and the lobby soak among them) and the benchmarks
#     built (build-release/).
# VARDLE_CI_JOBS caps the build's and the tests' jobs (default: every core).
# Every step's failure stops the run; each configuration ends with ctest's
# summary.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${VARDLE_CI_JOBS:-$(nproc)}"
./tools/install-deps.sh

CC=clang-14 CXX=clang++-14 cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=CiSanitize \
  -DCMAKE_C_FLAGS_CISANITIZE="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_CISANITIZE="-O1 -gline-tables-only" \
  -DVARDLE_SANITIZE=ON -DVARDLE_LIBFUZZER=ON -DVARDLE_WERROR=ON -DVARDLE_BENCH=OFF \
  -DVARDLE_FUZZ_SECONDS="${VARDLE_CI_FUZZ_SECONDS:-5}"
CC=gcc-12 CXX=g++-12 cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARDLE_WERROR=ON -DVARDLE_FUZZ=OFF
cmake --build build-test -j"$jobs"
cmake --build build-release -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs" -LE long
ctest --test-dir build-release --output-on-failure -j"$jobs"
