#!/usr/bin/env bash
# The road from the main menu to the online main menu in the whole program,
# headless (online_road_input.txt), against our lobby, statistics and web
# servers started here on loopback with a fresh data folder, on a card
# folder without a network configuration:
#   a     the walk: the terms (rating-board notice, going online), no
#         configuration (the set-up makes the default one, chosen), the
#         servers located, "Create Account" and the form, the account
#         created, its sign-in, the online main menu, sign-out; then Online again without the notice, the
#         configuration found, sign-in and sign-out;
#   b     the same again on fresh servers and card: the same trace and the
#         same pictures (determinism);
#   lost  the same start, the network lost on the online main menu: the
#         lost-connection notice and the main menu;
#   w     with XVFB_RUN set: run a's walk in an SDL2 window under Xvfb
#         (--scale 1, SDL's dummy audio driver): the same trace and pictures.
# Checks of a: the menu and dialog trace in order; the web server's accounts
# file holds the account; the program's output never holds the passwords;
# the stable pictures (the terms' first page, the configuration list, the
# filled account form, the online main menu) equal their goldens
# (online_road_golden.txt). With REWRITE=1 the goldens are written from a
# and the pictures' paths printed: look at them before committing.
#
#   online_road_run.sh VARDLE LOBBYSERVER STATSSERVER WEBSERVER WEB_DATA INPUT GOLDEN WORK
#
# The game talks to the lobby server on port 9090 and the statistics server
# on port 19999: the test holds those ports (ctest RESOURCE_LOCK).
set -u
vardle=$(realpath "$1") lobby_bin=$(realpath "$2") stats_bin=$(realpath "$3") web_bin=$(realpath "$4")
web_data=$(realpath "$5") input=$(realpath "$6") golden=$7 work=$8
frames=10800
rm -rf "$work"
mkdir -p "$work"
server_pids=()

stop_servers() {
  for p in "${server_pids[@]}"; do kill -TERM "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  server_pids=()
}
trap stop_servers EXIT

fail() {
  echo "online road: FAIL: $*"
  exit 1
}

# A port's line in a server's log ("NAME: port N" or "... lobby port N ...").
wait_for_line() {
  local log=$1 pattern=$2
  for _ in $(seq 1 200); do
    grep -q "$pattern" "$log" 2>/dev/null && return 0
    sleep 0.05
  done
  fail "no \"$pattern\" in $log: $(cat "$log")"
}

# Fresh servers for one run: an empty accounts file shared by the three.
web_port=
start_servers() {
  local dir=$work/$1-servers
  mkdir -p "$dir"
  : > "$dir/accounts.txt"
  chmod 600 "$dir/accounts.txt"
  "$lobby_bin" --accounts "$dir/accounts.txt" > "$dir/lobby.log" 2>&1 &
  server_pids+=($!)
  "$stats_bin" --data "$dir" --accounts "$dir/accounts.txt" > "$dir/stats.log" 2>&1 &
  server_pids+=($!)
  "$web_bin" --port 0 --data "$web_data" --accounts "$dir/accounts.txt" > "$dir/web.log" 2>&1 &
  server_pids+=($!)
  wait_for_line "$dir/lobby.log" "lobby port 9090"
  wait_for_line "$dir/stats.log" "port 19999"
  wait_for_line "$dir/web.log" "webserver: port"
  web_port=$(sed -n 's/^webserver: port \([0-9]*\).*/\1/p' "$dir/web.log" | head -1)
}

# run NAME SCRIPT FRAMES [ENV=VALUE...]: the program on its own card and
# fresh servers; headless unless XVFB_RUN is among the settings.
run() {
  local name=$1 script=$2 n=$3
  shift 3
  start_servers "$name"
  local mode=(--headless) prefix=()
  for setting in "$@"; do
    case $setting in
      XVFB_RUN=*) mode=(--scale 1) prefix=(env VARDLE_TEST_UNPACED=1 "${setting#XVFB_RUN=}" -a) ;;
    esac
  done
  env VARDLE_TEST_ONLINE_RATE=${ONLINE_RATE:-240} VARDLE_TEST_SCREEN_LOG=1 SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/$name-xdg" \
    "$@" "${prefix[@]}" "$vardle" "${mode[@]}" --frames "$n" --card "$work/$name-card" \
    --online-http-port "$web_port" --input "$script" --dump-frames "$work/$name" --dump-every 30 \
    > "$work/$name.out" 2>&1
  local status=$?
  stop_servers
  [ $status -eq 0 ] || fail "run $name: vardle exited with $status ($work/$name.out): $(tail -5 "$work/$name.out")"
}

# The trace: the screens entered, the dialogs opened and answered, the
# keyboards and the session's states, in order.
trace() {
  grep -E '^(screen step=[0-9]+ set=[A-Z]+ first |goto |dialog (open|answer) |keyboard |host: online: ONLINE_)' "$1" |
    sed -E 's/^screen step=[0-9]+ set=[A-Z]+ //'
}

# The walk's trace: up to the main menu after the second sign-out (what a
# run does while it idles there afterwards depends on its clock).
walk_trace() {
  trace "$1" | awk '{ print } /^first MainSel_Menu/ && ++n == 3 { exit }'
}

# expect_in_order NAME LINE...: each line found in the trace after the one before.
expect_in_order() {
  local name=$1
  shift
  local rest
  rest=$(trace "$work/$name.out")
  for want in "$@"; do
    local at
    at=$(printf '%s\n' "$rest" | grep -n -F -x -m1 -- "$want" | cut -d: -f1)
    [ -n "$at" ] || fail "run $name: the trace does not reach \"$want\" in order ($work/$name.out)"
    rest=$(printf '%s\n' "$rest" | tail -n +$((at + 1)))
  done
}

# The frame written last before the first trace line matching PATTERN
# after the first matching AFTER.
frame_before() {
  awk -v after="$2" -v pattern="$3" '
    /^host: frame [0-9]+ written/ { f = $3 }
    !seen && index($0, after) { seen = 1; next }
    seen && index($0, pattern) { print f; exit }' "$work/$1.out"
}

# The stable pictures of a run: "label=frame" lines. The online pages hide
# the attract scene, so a page's picture is the same whichever frame shows
# it (the network's replies move the frames a little from run to run).
pictures() {
  local name=$1
  echo "terms=$(frame_before "$name" "first Online_EULA_Menu" "dialog open TradeVerify_Dialog")"
  echo "configurations=$(frame_before "$name" "dialog answer TradeVerify_Dialog 1" "host: online: ONLINE_IDLE -> ONLINE_IFACE_WAIT")"
  echo "account=$(frame_before "$name" 'keyboard done "12345"' "dialog open Saving_Dialog")"
  echo "online_menu=$(frame_before "$name" "first PS2_Online_Menu" "dialog open TradeVerify_Dialog")"
}

picture_hashes() {
  local name=$1
  pictures "$name" | while IFS== read -r label frame; do
    local file
    file=$(printf '%s/%s/frame-%06d.png' "$work" "$name" "$frame")
    [ -f "$file" ] || fail "run $name: no picture for $label (frame $frame)"
    echo "$label=$(sha256sum "$file" | cut -d' ' -f1)"
  done
}

# The pictures' paths (what REWRITE asks a person to look at).
picture_paths() {
  pictures "$1" | while IFS== read -r label frame; do printf '%s/%s/frame-%06d.png\n' "$work" "$1" "$frame"; done
}

expected_trace=(
  "first MainSel_Menu(135)" "goto Online_EULA_Menu" "first Online_EULA_Menu(191)"
  "dialog open TradeVerify_Dialog dialog_choice" "dialog answer TradeVerify_Dialog 1"
  "dialog open TradeVerify_Dialog dialog_choice" "dialog answer TradeVerify_Dialog 1"
  "first Online_Config_Menu(193)"
  "dialog open Network_NoMemCardOrFirstLogOn_Dialog dialog_choice"
  "dialog answer Network_NoMemCardOrFirstLogOn_Dialog 1"
  "dialog open TradeVerify_Dialog dialog_choice" "dialog answer TradeVerify_Dialog 1"
  "host: online: ONLINE_IDLE -> ONLINE_IFACE_WAIT" "host: online: ONLINE_IFACE_WAIT -> ONLINE_READY"
  "first Online_SignIn_Menu(192)" "dialog open Saving_Dialog dialog_vmu"
  "dialog open Network_SignInMethod_Dialog dialog_choice" "dialog answer Network_SignInMethod_Dialog 1"
  "first Online_Acc_Create(197)"
  "keyboard open Username" 'keyboard done "Casey"' "keyboard open Password" "keyboard done length=7"
  "keyboard open Password" "keyboard done length=7" "keyboard open First Name" 'keyboard done "Casey"'
  "keyboard open Last Name" 'keyboard done "Stone"' "keyboard open Email" 'keyboard done "casey@example.org"'
  "keyboard open" 'keyboard done "12345"'
  "dialog open Saving_Dialog dialog_vmu" "dialog open Season_Custom_Dialog dialog_choice"
  "goto Online_SignIn_Menu"
  "keyboard open Password" "keyboard done length=7"
  "host: online: ONLINE_READY -> ONLINE_LOGIN_WAIT" "host: online: ONLINE_LOGIN_WAIT -> ONLINE_READY"
  "first PS2_Online_Menu(1645)"
  "dialog open TradeVerify_Dialog dialog_choice" "dialog answer TradeVerify_Dialog 1"
  "host: online: ONLINE_READY -> ONLINE_CLOSING" "host: online: ONLINE_CLOSING -> ONLINE_IDLE"
  "first MainSel_Menu(135)" "first Online_EULA_Menu(191)"
  "dialog open TradeVerify_Dialog dialog_choice" "dialog answer TradeVerify_Dialog 1"
  "first Online_Config_Menu(193)" "host: online: ONLINE_IDLE -> ONLINE_IFACE_WAIT"
  "first Online_SignIn_Menu(192)"
  "dialog open Network_SignInMethod_Dialog dialog_choice" "dialog answer Network_SignInMethod_Dialog 0"
  "host: online: ONLINE_LOGIN_WAIT -> ONLINE_READY" "first PS2_Online_Menu(1645)"
  "dialog open TradeVerify_Dialog dialog_choice" "dialog answer TradeVerify_Dialog 1"
  "host: online: ONLINE_CLOSING -> ONLINE_IDLE" "first MainSel_Menu(135)"
)

# ---- a ----
run a "$input" $frames
expect_in_order a "${expected_trace[@]}"
grep -q -P '^Casey\tsecret1\t' "$work/a-servers/accounts.txt" ||
  fail "the web server's accounts file does not hold the account ($work/a-servers/accounts.txt)"
for secret in secret1; do
  ! grep -q "$secret" "$work/a.out" || fail "run a: the output holds a password ($work/a.out)"
done
picture_hashes a > "$work/a.pictures" || exit 1
if [ "${REWRITE:-0}" = 1 ]; then
  {
    echo "# The online road's stable pictures (online_road_run.sh, REWRITE=1 rewrites them): the terms'"
    echo "# first page, the configuration list, the filled account form, the online main menu."
    cat "$work/a.pictures"
  } > "$golden"
  picture_paths a
  exit 0
fi
diff <(grep -v '^#' "$golden") "$work/a.pictures" > "$work/a.pictures.diff" ||
  fail "run a: the stable pictures differ from their goldens ($work/a.pictures.diff)"

# ---- b: the same again ----
run b "$input" $frames
diff <(walk_trace "$work/a.out") <(walk_trace "$work/b.out") > "$work/b.trace.diff" ||
  fail "run b: the trace differs from run a's ($work/b.trace.diff)"
picture_hashes b > "$work/b.pictures" || exit 1
diff "$work/a.pictures" "$work/b.pictures" > "$work/b.pictures.diff" ||
  fail "run b: the stable pictures differ from run a's ($work/b.pictures.diff)"

# ---- lost: the network lost on the online main menu ----
# The script up to the first online main menu, held there; the network goes
# 600 steps after run a reached that menu.
reached=$(frame_before a "first PS2_Online_Menu" "dialog open")
cut=$(grep -n -m1 'await menu PS2_Online_Menu' "$input" | cut -d: -f1)
last=$(sed -n "${cut}p" "$input" | cut -d' ' -f1)
{
  head -n "$cut" "$input"
  echo "$((last + 10)) await dialog Network_OK within 1200"
  echo "$((last + 70)) pad 0 analog cross"
  echo "$((last + 72)) pad 0 analog"
  echo "$((last + 80)) await menu MainSel_Menu within 600"
} > "$work/lost_input.txt"
run lost "$work/lost_input.txt" $((reached + 1500)) VARDLE_TEST_NET_DOWN_AT=$((reached + 600))
expect_in_order lost "first PS2_Online_Menu(1645)" "dialog open Network_OK dialog_choice" \
  "dialog answer Network_OK 0" "goto MainSel_Menu" "first MainSel_Menu(135)"

# ---- w: in a window ----
if [ -n "${XVFB_RUN:-}" ]; then
  run w "$input" $frames XVFB_RUN="$XVFB_RUN"
  diff <(walk_trace "$work/a.out") <(walk_trace "$work/w.out") > "$work/w.trace.diff" ||
    fail "run w: the trace differs from run a's ($work/w.trace.diff)"
  picture_hashes w > "$work/w.pictures" || exit 1
  diff "$work/a.pictures" "$work/w.pictures" > "$work/w.pictures.diff" ||
    fail "run w: the stable pictures differ from run a's ($work/w.pictures.diff)"
fi
echo "online road: ok"
