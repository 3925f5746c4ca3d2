#!/usr/bin/env bash
# The lobby scenarios: our lobby server on free loopback ports, the lossy
# proxy in front of both its ports where a scenario asks, and one lobbyclient
# process a client running its script from tests/lobby/scripts; then checks
# of properties of their logs (timing varies from run to run, so no bytes
# are compared). On failure every log stays in the work folder and its path
# is printed.
#
#   lobby_run.sh SCENARIO SERVER CLIENT PROXY DATA_DIR WORK_DIR
#
# SERVER, CLIENT and PROXY are the three programs; DATA_DIR is tests/lobby.
# The scenarios are the functions scenario_NAME below.
set -u
scenario=$1 server_bin=$(realpath "$2") client_bin=$(realpath "$3") proxy_bin=$(realpath "$4")
data=$(realpath "$5") work=$6
scripts=$data/scripts

rm -rf "$work"
mkdir -p "$work"
pids=()
server_pid= proxy_pid=
server_lobby= server_game= proxy_lobby= proxy_game=

finish() {
  for p in "${pids[@]}" $server_pid $proxy_pid; do kill -TERM "$p" 2>/dev/null; done
}
trap finish EXIT

fail() {
  echo "lobby $scenario: FAIL: $*"
  echo "logs kept in $work:"
  for f in "$work"/*.log; do echo "  $f"; done
  exit 1
}

note() { echo "lobby $scenario: $*"; }

# The accounts file holds passwords: readable by its owner only.
(umask 077 && printf 'A\tapw\nB\tbpw\nC\tcpw\nD\tdpw\n' > "$work/accounts")

# The configured lobbies, as server arguments.
lobbies=()
while IFS= read -r name; do
  case "$name" in ''|'#'*) continue ;; esac
  lobbies+=(--lobby "$name")
done < "$data/lobbies.txt"

# wait_for TEST SECONDS: polls TEST (a command) every 50 ms.
wait_for() {
  local test=$1 seconds=$2 i
  for ((i = 0; i < seconds * 20; ++i)); do
    eval "$test" && return 0
    sleep 0.05
  done
  return 1
}

# start_server LOG [ARGS...]: the server on free ports (or those in ARGS).
start_server() {
  local log=$1
  shift
  rm -f "$work/server.ports"
  "$server_bin" --accounts "$work/accounts" --ports-file "$work/server.ports" --seed 11 \
    --lobby-port 0 --game-port 0 "$@" >> "$work/$log.log" 2>&1 &
  server_pid=$!
  wait_for "[ -s '$work/server.ports' ]" 20 || fail "the server did not start"
  server_lobby=$(sed -n 1p "$work/server.ports")
  server_game=$(sed -n 2p "$work/server.ports")
}

stop_server() {
  kill -TERM "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
  server_pid=
}

# free_port: a loopback port that was free a moment ago (the proxy's game
# port must be named to the server before the proxy can bind it).
free_port() { "$proxy_bin" --free-ports 1; }

# start_proxy GAME_PORT [FAULTS...]: the proxy in front of the server's two
# ports, its game route listening on GAME_PORT.
start_proxy() {
  proxy_game=$1
  shift
  rm -f "$work/proxy.ports"
  "$proxy_bin" --route "0:127.0.0.1:$server_lobby" --route "$proxy_game:127.0.0.1:$server_game" \
    --seed 5 --ports-file "$work/proxy.ports" "$@" > "$work/proxy.log" 2>&1 &
  proxy_pid=$!
  wait_for "[ -s '$work/proxy.ports' ]" 20 || fail "the proxy did not start"
  proxy_lobby=$(sed -n 1p "$work/proxy.ports")
}

stop_proxy() {
  kill -TERM "$proxy_pid" 2>/dev/null
  wait "$proxy_pid" 2>/dev/null
  proxy_pid=
}

# client NAME SCRIPT PORT [ARGS...]: one client process on a free local
# port (or the one in ARGS), its log NAME.log, running in the work folder
# (where the run script leaves the files its `until` lines wait for).
declare -A client_pid
client() {
  local name=$1 script=$2 port=$3 local
  shift 3
  local=$(free_port) || fail "no free port"
  (cd "$work" && exec "$client_bin" --name "$name" --server "127.0.0.1:$port" --script "$scripts/$script" \
    --local-port "$local" --max-retries 24 "$@" > "$work/$name.log" 2>&1) &
  client_pid[$name]=$!
  pids+=($!)
}

# wait_clients NAME...: every one must end with 0.
wait_clients() {
  local name status bad=
  for name in "$@"; do
    wait "${client_pid[$name]}"
    status=$?
    [ "$status" -eq 0 ] || bad="$bad $name($status)"
  done
  [ -z "$bad" ] || fail "clients failed:$bad"
}

# has LOG PATTERN [COUNT]: the log has lines matching PATTERN (COUNT of them).
has() {
  local n
  n=$(grep -c -E -- "$2" "$work/$1.log")
  if [ $# -ge 3 ]; then
    [ "$n" -eq "$3" ] || fail "$1.log: $n lines match '$2', not $3"
  else
    [ "$n" -gt 0 ] || fail "$1.log: no line matches '$2'"
  fi
}

# The server's tables at its stop are empty but for the configured lobbies.
tables_empty() {
  has "$1" "stopped: users 0, lobby members 0, rooms 0, room members 0, lobbies $2,"
}

# ---------------------------------------------------------------------------
# On loopback, no proxy.

scenario_login() {
  start_server server
  client A login_a.txt "$server_lobby"
  wait_clients A
  stop_server
  has server "login A from .*: refused 21|login A: refused 21 \(wrong password\)" 1
  has server "login Z from .*: refused 22 \(unknown user\)" 1
  has server "login A from .*: challenged" 2
  has server "connect A from .*: user" 1
  start_server plain --no-challenge
  client A2 login_plain_a.txt "$server_lobby"
  wait_clients A2
  stop_server
  has plain "login A from .*: granted" 1
  has plain "challenged" 0
  has plain "session closed A \(bye\)" 1
}

scenario_lobbies() {
  start_server server "${lobbies[@]}"
  client A lobby_a.txt "$server_lobby"
  client B lobby_b.txt "$server_lobby"
  client C lobby_c.txt "$server_lobby"
  wait_clients A B C
  stop_server
  has server "lobby list: 64 of 10[01]" 3
  has server "session closed [ABC] \(bye\)" 3
  tables_empty server 100
}

scenario_room() {
  start_server server
  client A room_a.txt "$server_lobby"
  client B room_b.txt "$server_lobby"
  client C room_c.txt "$server_lobby"
  wait_clients A B C
  stop_server
  has server "A left room 1: relayed 1002 reliable and 1000 plain" 1
  has server "B left room 1: relayed 1002 reliable and 1000 plain" 1
  has server "session closed [ABC] \(bye\)" 3
  tables_empty server 5
}

# The server's clock runs ten times as fast: C, silent, is dropped after
# 30 s of it.
scenario_silent() {
  start_server server --clock-rate 10
  client A silent_a.txt "$server_lobby"
  client C silent_c.txt "$server_lobby"
  wait_clients A C
  stop_server
  has server "session closed C \(silent for 30 s\)" 1
  has server "session closed A \(bye\)" 1
  tables_empty server 5
}

# ---------------------------------------------------------------------------
# Through the proxy in front of both ports; the grant names the proxy's
# game port.

faults=(--loss 20 --dup 5 --reorder 10 --delay 20 --jitter 60)

# through_proxy [SERVER ARGS...]: the server, then the proxy with the faults
# in $proxy_faults.
through_proxy() {
  local game
  game=$(free_port) || fail "no free port"
  start_server server --game-address "127.0.0.1:$game" "$@"
  start_proxy "$game" "${proxy_faults[@]}"
}

# The figures of a client's last stats line, printed.
report_stats() {
  local name
  for name in "$@"; do
    note "$name: $(grep -E 'stats retransmissions' "$work/$name.log" | tail -1 | sed 's/.*stats //')"
  done
}

# Every client's heap stayed within the library's 52,000 bytes.
heaps_bounded() {
  local name heap
  for name in "$@"; do
    heap=$(grep -E 'stats retransmissions' "$work/$name.log" | tail -1 | sed 's/.* heap //')
    [ -n "$heap" ] && [ "$heap" -le 52000 ] || fail "$name: heap high-water mark '$heap'"
  done
}

# proxy_share ROUTE DIRECTION FIELD: the datagrams of that route and way
# the proxy counted in FIELD ($9 dropped, $13 reordered), over those received.
proxy_share() {
  awk -v r="route $1 $2:" -v f="$3" 'index($0, r) { gsub(",", ""); print $f / $5 }' "$work/proxy.log"
}

# both_ways UP DOWN: the share lost over two hops, in percent.
both_ways() { awk -v u="$1" -v d="$2" 'BEGIN { printf "%.2f", 100 * (1 - (1 - u) * (1 - d)) }'; }

scenario_lossy() {
  proxy_faults=("${faults[@]}")
  through_proxy "${lobbies[@]}"
  client A lossy_a.txt "$proxy_lobby" --timeout 40000
  client B lossy_b.txt "$proxy_lobby" --timeout 40000
  client C lossy_c.txt "$proxy_lobby" --timeout 40000
  wait_clients A B C
  stop_proxy
  stop_server
  report_stats A B C
  heaps_bounded A B C
  has server "lobby list: 64 of 10[01]" 3
  has server "session closed [ABC] \(bye\)" 3
  tables_empty server 100
  # Plain messages cross the proxy twice (client to server, server to
  # client). A dropped datagram loses its messages; so does one the proxy
  # held back behind a later one of its client, as the receiver never
  # delivers a plain message older than one it has delivered. The share lost
  # lies between what the proxy dropped on the game route's two ways and
  # what it dropped or reordered there. The messages travel in bundles of
  # 20 and more, so a few hundred datagrams a way decide their fate, and
  # their share wanders from the route's by a few points: 6 points are
  # allowed beyond either bound.
  local up down upr downr name lost low high
  up=$(proxy_share 1 up 9)
  down=$(proxy_share 1 down 9)
  upr=$(awk -v a="$up" -v b="$(proxy_share 1 up 13)" 'BEGIN { print a + b }')
  downr=$(awk -v a="$down" -v b="$(proxy_share 1 down 13)" 'BEGIN { print a + b }')
  low=$(both_ways "$up" "$down")
  high=$(both_ways "$upr" "$downr")
  for name in A B; do
    lost=$(grep -E 'data plain received' "$work/$name.log" | sed 's/.* lost \([0-9.]*\)%.*/\1/')
    note "$name: plain lost $lost%; the proxy dropped $low% on the way, dropped or reordered $high%"
    awk -v l="$lost" -v a="$low" -v b="$high" 'BEGIN { exit !(l >= a - 6 && l <= b + 6) }' ||
      fail "$name: plain lost $lost%, not within 6 points of $low%-$high%"
  done
}

# The proxy silent from the login request on: the login times out after
# 5,088 ms (the initial latency of 34 ms); after the silence a wrong
# password and an unknown user are refused, and the right one logs in.
scenario_lossy_login() {
  local port
  port=$(free_port) || fail "no free port"
  proxy_faults=("${faults[@]}" --silence-on-signal "$port:6000")
  through_proxy "${lobbies[@]}"
  kill -USR1 "$proxy_pid"
  wait_for "grep -q 'silent for' '$work/proxy.log'" 10 || fail "the proxy did not fall silent"
  client A lossy_login_a.txt "$proxy_lobby" --local-port "$port"
  wait_clients A
  stop_proxy
  stop_server
  local after
  after=$(sed -n 's/.* login refused 20 after \([0-9]*\) ms.*/\1/p' "$work/A.log" | head -1)
  note "A: the login timed out after $after ms"
  [ -n "$after" ] && [ "$after" -ge 5088 ] && [ "$after" -le 6588 ] ||
    fail "A: the login timed out after '$after' ms, not 5088 (+1500)"
  has A "login refused 21" 1
  has A "login refused 22" 1
  has A "login ok" 1
  has server "session closed A \(bye\)" 1
  tables_empty server 100
}

# The proxy silent for A while it sends to the room: A's retries are spent
# (the poll returns 39, the error is 300); the server, its clock three times
# as fast (faster, its own retries would not outlast the proxy's delays),
# drops A after 30 s of it and tells B.
scenario_lossy_silent() {
  local port
  port=$(free_port) || fail "no free port"
  proxy_faults=("${faults[@]}" --silence-on-signal "$port:600000")
  through_proxy --clock-rate 3
  client A lossy_silent_a.txt "$proxy_lobby" --local-port "$port"
  client B lossy_silent_b.txt "$proxy_lobby"
  wait_for "grep -q 'room member joined B' '$work/A.log'" 60 || fail "B never joined A's room"
  sleep 0.5
  kill -USR1 "$proxy_pid"
  wait_clients A B
  stop_proxy
  stop_server
  has A "failure 300 poll 39" 1
  has server "session closed A \(silent for 30 s\)" 1
  has server "session closed B \(bye\)" 1
  tables_empty server 5
}

# The server stopped mid-session and started again on the same ports: the
# clients' sessions end with 300, and each logs in again and finds the
# configured lobbies.
scenario_lossy_restart() {
  proxy_faults=("${faults[@]}")
  through_proxy "${lobbies[@]}"
  client A lossy_restart_a.txt "$proxy_lobby"
  client B lossy_restart_b.txt "$proxy_lobby"
  wait_for "grep -q 'list complete' '$work/A.log' && grep -q 'list complete' '$work/B.log'" 60 ||
    fail "the clients did not get the lobby list"
  local lobby=$server_lobby game=$server_game
  stop_server
  touch "$work/server-stopped"
  wait_for "grep -q 'failure' '$work/A.log' && grep -q 'failure' '$work/B.log'" 60 ||
    fail "the clients did not see the server go"
  start_server server2 --game-address "127.0.0.1:$proxy_game" --lobby-port "$lobby" --game-port "$game" "${lobbies[@]}"
  wait_clients A B
  stop_proxy
  stop_server
  has A "failure 300 poll 39" 1
  has B "failure 300 poll 39" 1
  has A "login ok" 2
  has B "login ok" 2
  has A "list complete 64" 2
  has B "list complete 64" 2
  has server2 "session closed [AB] \(bye\)" 2
  tables_empty server2 100
}

# The soak (Release builds only; 2.5 minutes): four clients in two rooms
# exchange reliable data for 120 s through the proxy; nothing lost, repeated
# or reordered (each client's expect), nothing the server relays dropped at
# its bound, the clients' heap high-water marks the same at the end as
# before the data, the server's resident size no larger at the end than at
# its second figures (20 s, the data flowing) but for 1 MB. The server
# holds a sender back while its room mate's backlog is long; how often is
# in its "left room" lines.
scenario_soak() {
  proxy_faults=("${faults[@]}")
  # For the figures at other rates: LOBBY_SOAK_FAULTS="--loss 0" and the like.
  [ -z "${LOBBY_SOAK_FAULTS+x}" ] || read -ra proxy_faults <<< "$LOBBY_SOAK_FAULTS"
  through_proxy --stats-every 10
  local name
  for name in A B C D; do
    client "$name" "soak_${name,,}.txt" "$proxy_lobby"
  done
  wait_clients A B C D
  stop_proxy
  stop_server
  report_stats A B C D
  heaps_bounded A B C D
  local first last heaps room n1 n2
  for name in A B C D; do
    heaps=$(grep -E 'stats retransmissions' "$work/$name.log" | sed 's/.* heap //' | sort -u | wc -l)
    [ "$heaps" -eq 1 ] || fail "$name: its heap's high-water mark grew"
  done
  for room in "A B" "C D"; do
    set -- $room
    n1=$(sed -n 's/.* data reliable \([0-9]*\) in order.*/\1/p' "$work/$1.log")
    n2=$(sed -n 's/.* data reliable \([0-9]*\) in order.*/\1/p' "$work/$2.log")
    note "room of $1 and $2: $((n1 + n2)) messages in 120 s, $(((n1 + n2) / 120)) a second"
  done
  first=$(grep -E 'resident [0-9]+ KB' "$work/server.log" | sed -n '2s/.*resident \([0-9]*\) KB.*/\1/p')
  last=$(grep -E 'resident [0-9]+ KB' "$work/server.log" | tail -1 | sed 's/.*resident \([0-9]*\) KB.*/\1/')
  note "server resident: $first KB after 10 s, $last KB at the end"
  [ -n "$first" ] && [ -n "$last" ] && [ "$last" -le $((first + 1024)) ] ||
    fail "the server's resident size grew from '$first' KB to '$last' KB"
  has server "messages wait; command [0-9]+ dropped" 0
  grep -E 'left room' "$work/server.log" | sed 's/^lobbyserver: //' | while read -r line; do note "$line"; done
  has server "session closed [ABCD] \(bye\)" 4
  tables_empty server 5
}

declare -F "scenario_$scenario" > /dev/null || fail "no scenario $scenario"
"scenario_$scenario"
note "ok"
