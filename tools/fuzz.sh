#!/usr/bin/env bash
# Fuzzes the targets in fuzz/ with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, every library instrumented for coverage.
#
#   tools/fuzz.sh NAME SECONDS   fuzz one target (NAME as in fuzz/NAME_fuzz.cpp)
#   tools/fuzz.sh all SECONDS    fuzz every target in turn, SECONDS each
#   tools/fuzz.sh --list         list the targets
#   tools/fuzz.sh --build        only build every target
#   tools/fuzz.sh --no-build ... run what was built before (CI builds first)
#
# Everything it writes stays under its build folder (build-fuzz/, or
# $VARDLE_FUZZ_BUILD): the scratch corpus build-fuzz/corpus/NAME/ (new
# inputs go there; the seeds in fuzz/corpus/NAME/ are read, never written),
# crashes and hangs in build-fuzz/crashes/NAME/, the fuzzer's output in
# build-fuzz/logs/NAME.log. Extra libFuzzer flags can be given in
# $VARDLE_FUZZ_FLAGS (e.g. "-max_len=65536"). Exits non-zero when a target
# fails; its log's last lines are shown.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VARDLE_FUZZ_BUILD:-$root/build-fuzz}"

targets() {
  local f
  for f in "$root"/fuzz/*_fuzz.cpp; do
    f="${f##*/}"
    echo "${f%_fuzz.cpp}"
  done
}

usage() {
  echo "usage: tools/fuzz.sh NAME SECONDS | all SECONDS | --list" >&2
  exit 2
}

build_step=1
case "${1:-}" in
  --list) targets; exit 0 ;;
  --build) [ $# -eq 1 ] || usage; set -- all 0 ;;
  --no-build) build_step=0; shift ;;
  ""|-h|--help) usage ;;
esac
[ $# -eq 2 ] || usage
name="$1"
seconds="$2"
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "fuzz.sh: SECONDS must be a whole number" >&2; exit 2; }
if [ "$name" = all ]; then
  mapfile -t names < <(targets)
else
  [ -f "$root/fuzz/${name}_fuzz.cpp" ] || { echo "fuzz.sh: no target '$name' (tools/fuzz.sh --list)" >&2; exit 2; }
  names=("$name")
fi

# One build folder of its own: clang 14, the sanitizers, libFuzzer, only the
# fuzz programs built (no tests, no benchmarks, no sample disc). -O1 with
# line tables and assertions on: quick to build, stacks with file:line.
if [ "$build_step" -eq 1 ]; then
  if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Fuzz \
      -DCMAKE_C_FLAGS_FUZZ="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" \
      -DVARDLE_LIBFUZZER=ON -DVARDLE_SANITIZE=ON -DVARDLE_TESTS=OFF -DVARDLE_BENCH=OFF >/dev/null
  fi
  cmake --build "$build" --target "${names[@]/%/_fuzz}"
fi
[ "$seconds" -gt 0 ] || exit 0

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
summary=()
for n in "${names[@]}"; do
  corpus="$build/corpus/$n"
  crashes="$build/crashes/$n"
  log="$build/logs/$n.log"
  mkdir -p "$corpus" "$crashes" "$build/logs"
  echo "== $n: fuzzing for $seconds s"
  # The scratch corpus comes first: libFuzzer writes new inputs into the
  # first folder only and reads the seeds from the second.
  status=0
  # shellcheck disable=SC2086
  "$build/fuzz/${n}_fuzz" "$corpus" "$root/fuzz/corpus/$n" \
    -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$crashes/" ${VARDLE_FUZZ_FLAGS:-} >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  files=$(find "$corpus" -type f | wc -l)
  if [ "$status" -ne 0 ]; then
    failed+=("$n")
    tail -n 60 "$log"
    summary+=("$(printf '%-14s FAILED (exit %d), %s executions; see %s and %s' "$n" "$status" "${runs:-?}" "$log" "$crashes")")
  else
    summary+=("$(printf '%-14s %12s executions in %s s, %s inputs in the scratch corpus' "$n" "${runs:-?}" "$seconds" "$files")")
  fi
  echo "${summary[-1]}"
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
