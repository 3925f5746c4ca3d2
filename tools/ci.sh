#!/usr/bin/env bash
# The test command (README) and CI (.ci/run): two configurations.
#  1. GCC with AddressSanitizer and UndefinedBehaviorSanitizer: every test
#     and every fuzz-corpus replay (build-test/).
#  2. clang 14, Release: the whole tree and its tests optimized, and every
#     fuzz target fuzzed with libFuzzer for VARDLE_CI_FUZZ_SECONDS (default
#     10) seconds over its corpus (build-release/; the libFuzzer programs are
#     built in build-release/libfuzzer/).
# Both build warning-clean (-Werror). Every step's failure stops the run;
# each configuration ends with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
./tools/install-deps.sh

cmake -S . -B build-test -G Ninja -DVARDLE_SANITIZE=ON -DVARDLE_WERROR=ON
CC=clang-14 CXX=clang++-14 cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARDLE_WERROR=ON \
  -DVARDLE_FUZZ_SECONDS="${VARDLE_CI_FUZZ_SECONDS:-10}"
cmake --build build-test
cmake --build build-release
ctest --test-dir build-release --output-on-failure -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs"
