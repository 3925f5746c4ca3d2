#!/usr/bin/env bash
# The service libraries never call up: each may include headers only from
# itself and the libraries it is built on, and declares no UPCALLS. The lobby
# library stands apart: it includes nothing of ours but its own headers.
# Usage: tools/check-layers.sh [source dir]; exit 1 on the first report.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
declare -A allowed=(
  [platform]="platform"
  [base]="base platform"
  [disc]="disc base platform"
  [input]="input base platform"
  [lobby]="lobby"
)
status=0
for lib in "${!allowed[@]}"; do
  dir=$root/src/$lib
  [ -d "$dir" ] || continue
  if grep -q 'UPCALLS' "$dir/CMakeLists.txt"; then
    echo "src/$lib/CMakeLists.txt: a service library declares UPCALLS"
    status=1
  fi
  while IFS= read -r line; do
    file=${line%%:*}
    inc=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$line")
    ok=0
    for a in ${allowed[$lib]}; do [ "$inc" = "$a" ] && ok=1; done
    if [ $ok = 0 ]; then
      echo "${file#"$root"/}: includes from $inc, which is above $lib"
      status=1
    fi
  done < <(grep -rHE '^\s*#\s*include "[a-z_]+/' "$dir" --include='*.h' --include='*.cpp' | sed -E 's/^([^:]+):(.*)$/\1:\2/')
done
# The lobby library is built on none of our libraries.
if [ -f "$root/src/lobby/CMakeLists.txt" ] && grep -qE '^[^#]*\bDEPS\b' "$root/src/lobby/CMakeLists.txt"; then
  echo "src/lobby/CMakeLists.txt: the lobby library declares DEPS"
  status=1
fi
[ $status = 0 ] && echo "layers: the service libraries include nothing above them"
exit $status
