#!/usr/bin/env bash
# The test command (README) and CI (.ci/run): two configurations, one per
# compiler, both warning-clean (-Werror).
#  1. clang 14 with AddressSanitizer and UndefinedBehaviorSanitizer (-O1):
#     every test, and every fuzz target built as a libFuzzer program, its
#     seeds replayed and then fuzzed for VARDLE_CI_FUZZ_SECONDS (default 5)
#     seconds; the benchmarks built (build-test/).
#  2. GCC 12, Release: the whole tree optimized, every test, the long
#     determinism games, the lobby soak and the benchmarks built
#     (build-release/).
# Every step's failure stops the run; each configuration ends with ctest's
# summary.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
./tools/install-deps.sh

CC=clang-14 CXX=clang++-14 cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=CiSanitize \
  -DCMAKE_C_FLAGS_CISANITIZE="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_CISANITIZE="-O1 -gline-tables-only" \
  -DVARDLE_SANITIZE=ON -DVARDLE_LIBFUZZER=ON -DVARDLE_WERROR=ON \
  -DVARDLE_FUZZ_SECONDS="${VARDLE_CI_FUZZ_SECONDS:-5}"
CC=gcc-12 CXX=g++-12 cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARDLE_WERROR=ON
cmake --build build-test
cmake --build build-release
ctest --test-dir build-test --output-on-failure -j"$jobs"
ctest --test-dir build-release --output-on-failure -j"$jobs"
