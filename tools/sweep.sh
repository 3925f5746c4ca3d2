#!/usr/bin/env bash
# The seed sweep: plays games FIRST..LAST (game k seeded k, the clubs
# rotating, as the season check plays them) with the optimized build,
# several processes side by side, each game checked as the season run
# checks it (game over within six hours of game time, else it stalled; no
# play state over 7,200 steps; the box score plausible and equal to the
# event stream's counts). It stops at the first stall or failed check and
# prints that game's seed and fault; at the end it prints the number of
# games played and their averages per team and game.
#
#   tools/sweep.sh [-j N] [-c GAMES] [-b BUILD] [-o FILE] FIRST LAST
#
#   -j N      processes side by side (default: the machine's cores, nproc)
#   -c GAMES  games per process (default 5): a process plays a run of
#             games in a row, the way the season check does
#   -b BUILD  the build folder holding vardle and its sample disc
#             (default build-release, the optimized build)
#   -o FILE   also write every game's "season game" line to FILE
#
# Exit status: 0 when every game played out and passed its checks, 1 at
# a stall or failed check, 2 on a usage error.
set -u

usage() {
  sed -n '/^#   tools\/sweep.sh/,/^#   -o/p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

jobs=$(nproc)
chunk=5
build=build-release
out=""
while getopts "j:c:b:o:h" opt; do
  case $opt in
    j) jobs=$OPTARG ;;
    c) chunk=$OPTARG ;;
    b) build=$OPTARG ;;
    o) out=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 2 ] || usage
first=$1
last=$2
for n in "$first" "$last" "$jobs" "$chunk"; do
  [[ $n =~ ^[0-9]+$ ]] || usage
done
if ((first < 1 || last < first || last > 1000000 || jobs < 1 || chunk < 1)); then usage; fi

vardle=$build/vardle
if [ ! -x "$vardle" ]; then
  echo "sweep: no program at $vardle (build it first: cmake --build $build --target vardle sample_disc)" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vardle-sweep.XXXXXX")
declare -A running=()  # the first game of each run under way -> its game count
# Stops the programs this sweep started (each by the id it wrote down).
stop_runs() {
  local k pid
  for k in "${!running[@]}"; do
    pid=$(cat "$work/pid_$k" 2>/dev/null) && kill "$pid" 2>/dev/null
  done
}
cleanup() {
  stop_runs
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "sweep: interrupted" >&2; exit 1' INT TERM

# One process: games k..k+n-1, its output (the host's trace) in a file,
# its exit status in another once it has ended.
play() {
  local k=$1 n=$2
  env -u VARDLE_TEST_GAME_STEPS -u VARDLE_TEST_GAME_LOG -u VARDLE_TEST_HUMAN_SIDE -u VARDLE_TEST_GAME_DIGEST \
    VARDLE_TEST_START_GAME=1 VARDLE_TEST_GAMES="$n" VARDLE_TEST_FIRST_GAME="$k" \
    "$vardle" --headless >"$work/run_$k.txt" 2>&1 &
  echo $! >"$work/pid_$k"
  wait $!
  echo $? >"$work/status_$k.tmp"
  mv "$work/status_$k.tmp" "$work/status_$k"
}

# A finished run: its games' lines kept; a stall, failed check or bad end
# reported with its seed. Returns 1 when the sweep must stop.
check() {
  local k=$1 n=$2 file=$work/run_$1.txt status
  status=$(cat "$work/status_$k" 2>/dev/null || echo "?")
  grep -o 'season game .*' "$file" >>"$work/games.txt"
  local faults
  faults=$(grep -o 'season fault: .*' "$file")
  if [ -n "$faults" ]; then
    local seed
    seed=$(echo "$faults" | head -1 | sed -n 's/.* seed \([0-9]*\).*/\1/p')
    echo "sweep: seed $seed fails:"
    echo "$faults" | sed 's/^/  /'
    grep -o 'host: game stalled at step [0-9]*' "$file" | sed 's/^/  /'
    return 1
  fi
  local played
  played=$(grep -c 'season game ' "$file")
  if [ "$status" != 0 ] || [ "$played" -ne "$n" ] || ! grep -q "season: $n games played, 0 faults" "$file"; then
    # A crash or a halt: the game after the last one checked is the one.
    echo "sweep: seed $((k + played)) fails: vardle exited with status $status after $played of games $k-$((k + n - 1))"
    tail -5 "$file" | sed 's/^/  /'
    return 1
  fi
  return 0
}

start=$(date +%s)
next=$first
failed=0
while :; do
  while ((failed == 0 && next <= last && ${#running[@]} < jobs)); do
    n=$chunk
    ((next + n - 1 > last)) && n=$((last - next + 1))
    play "$next" "$n" &
    running[$next]=$n
    next=$((next + n))
  done
  ((${#running[@]} == 0)) && break
  wait -n 2>/dev/null
  for k in "${!running[@]}"; do
    [ -f "$work/status_$k" ] || continue
    n=${running[$k]}
    unset "running[$k]"
    if ((failed == 0)) && ! check "$k" "$n"; then
      failed=1
      stop_runs
    fi
  done
done
elapsed=$(($(date +%s) - start))

[ -n "$out" ] && sort -n -k3 "$work/games.txt" >"$out"
# The averages per team and game of every count the "season game" line
# carries in pairs (visitors, home), and the game's length.
sort -n -k3 "$work/games.txt" | awk -v elapsed="$elapsed" -v failed="$failed" '
  {
    games++
    for (i = 6; i <= NF; i++) {
      if ($i == "steps") { steps += $(i + 1); i++; continue }
      if ($i == "innings") { innings += $(i + 1); i++; continue }
      if ($i ~ /^[a-z0-9]+$/ && $(i + 1) ~ /^[0-9]+$/ && $(i + 2) ~ /^[0-9]+$/) {
        if (!($i in sum)) order[++keys] = $i
        sum[$i] += $(i + 1) + $(i + 2)
        i += 2
      }
    }
  }
  END {
    if (games == 0) { print "sweep: no game checked"; exit }
    printf "sweep: %d games %s in %d s\n", games, failed ? "checked before the stop" : "played, every check passed", elapsed
    printf "averages per game: %.1f innings, %.0f steps (%.1f min of game time)\n", innings / games, steps / games,
           steps / games / 3600
    line = "averages per team and game:"
    for (k = 1; k <= keys; k++) line = line sprintf(" %s %.2f", order[k], sum[order[k]] / (2 * games))
    print line
  }'
exit $failed
