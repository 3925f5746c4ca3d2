#!/usr/bin/env bash
# Records whole CPU games of fixed seeds and compares two such records byte
# for byte: a change meant to keep every game as it was (a speed-up, a
# refactoring) is checked against the build before it.
#
#   tools/digest-sweep.sh record VARDLE DIR [SEED...]
#       plays one test-hook game per seed (default: 1-20 and the golden
#       replay's 20261214) with a game digest every 600 steps, at most
#       VARDLE_SWEEP_JOBS (default 4) games at a time, and writes for each
#       DIR/SEED.digests (the digest lines), DIR/SEED.log (the game log:
#       every event, the line score and the box score) and DIR/SEED.out
#       (everything the program printed, its own path left out).
#   tools/digest-sweep.sh compare DIR_A DIR_B
#       compares every file of DIR_A with DIR_B's; prints the seeds and
#       lines compared, and the first difference of each file that differs
#       (exit status 1).
#
# Typical use: record the unchanged build into one folder, the changed
# build into another, then compare them.
set -euo pipefail

usage() {
  sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

play_one() {
  local vardle="$1" dir="$2" seed="$3"
  local work="$dir/.work-$seed"
  mkdir -p "$work"
  printf 'vardle-input 1\n0 seed %s\n' "$seed" >"$work/seed.input"
  rm -f "$dir/$seed.log"
  local status=0
  VARDLE_TEST_START_GAME=1 VARDLE_TEST_GAME_STEPS=600000 VARDLE_TEST_GAME_DIGEST=600 \
    VARDLE_TEST_GAME_LOG="$dir/$seed.log" \
    "$vardle" --headless --input "$work/seed.input" >"$work/out" 2>&1 || status=$?
  # The program prints its own path (argv[0]); two builds differ there.
  grep -v '^argv\[0\]=' "$work/out" >"$dir/$seed.out" || true
  grep 'game digest step' "$work/out" >"$dir/$seed.digests" || true
  rm -rf "$work"
  if [[ $status -ne 0 ]]; then
    echo "seed $seed: vardle exited with $status" >&2
    return 1
  fi
  echo "seed $seed: $(wc -l <"$dir/$seed.digests") digests, $(wc -l <"$dir/$seed.log") log lines"
}

cmd="${1:-}"
case "$cmd" in
  record)
    [[ $# -ge 3 ]] || usage
    vardle="$(realpath "$2")"
    dir="$3"
    shift 3
    seeds=("$@")
    if [[ ${#seeds[@]} -eq 0 ]]; then
      seeds=($(seq 1 20) 20261214)
    fi
    mkdir -p "$dir"
    dir="$(realpath "$dir")"
    export -f play_one
    printf '%s\n' "${seeds[@]}" |
      xargs -P "${VARDLE_SWEEP_JOBS:-4}" -I{} bash -c 'play_one "$0" "$1" "$2"' "$vardle" "$dir" {}
    ;;
  compare)
    [[ $# -eq 3 ]] || usage
    a="$2"
    b="$3"
    differ=0
    files=0
    lines=0
    seeds=0
    for f in "$a"/*; do
      name="$(basename "$f")"
      [[ "$name" == *.digests ]] && seeds=$((seeds + 1))
      files=$((files + 1))
      lines=$((lines + $(wc -l <"$f")))
      if [[ ! -f "$b/$name" ]]; then
        echo "missing in $b: $name"
        differ=1
      elif ! cmp -s "$f" "$b/$name"; then
        echo "differs: $name"
        diff "$f" "$b/$name" | head -6 || true
        differ=1
      fi
    done
    for f in "$b"/*; do
      [[ -e "$a/$(basename "$f")" ]] || { echo "missing in $a: $(basename "$f")"; differ=1; }
    done
    digests=$(cat "$a"/*.digests | wc -l)
    echo "compared $seeds seeds: $files files, $lines lines ($digests digest lines)"
    if [[ $differ -ne 0 ]]; then
      echo "DIFFERENT"
      exit 1
    fi
    echo "identical"
    ;;
  *)
    usage
    ;;
esac
