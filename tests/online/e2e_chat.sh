#!/usr/bin/env bash
# Two copies of the real game, each with its own data folder under its own parent, and the real
# club server, under a virtual X server: a message typed into the chat window of one copy lights
# the red siren of the other within the 90-second check, with the "WToMenK" sound; the other's
# chat state file, deleted meanwhile, is back with its defaults; a copy whose club pauses the chat
# says so and never asks.
#   tests/under_xvfb.sh e2e_chat.sh GAME SERVER TOOL [SCREENSHOT_DIR]
set -euo pipefail
game=$1
server=$2
tool=$3
shots=${4:-}

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    for f in "$work"/*.out; do sed "s|^|  $(basename "$f"): |" "$f"; done
    for f in "$work"/*.err; do tail -n 5 "$f" | sed "s|^|  $(basename "$f"): |"; done
    [ -n "$shots" ] && import -window root "$shots/e2e_chat_failure.png" 2>/dev/null || true
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/e2e_online.sh"

# Starts a club server with the given options; its port in $port.
start_club() {
    local name=$1
    shift
    "$server" --db "$work/$name.sqlite" --http-port 0 --table-base-port 0 "$@" >"$work/$name.out" 2>&1 &
    pids+=($!)
    port=$(wait_for -p "$!" 60 printed_port "$work/$name.out") ||
        fail "the club server $name printed no port"
}

# Starts copy NAME against the server on port $2, ends its intro and waits for the menu's
# indicators; their centres end up in NEWS_X NEWS_Y CHAT_X CHAT_Y.
start_game() {
    local name=$1
    mkdir -p "$work/$name/game"
    if [ -n "${3:-}" ]; then "$tool" settings new "$work/$name/game/Zorvan2.ini" $3 2>/dev/null; fi
    launch_game "$work/$name.out" --data-dir "$work/$name/game" --club-server "http://127.0.0.1:$2" \
        --trace-chat
    pids+=("$gpid")
    end_intro
    local line
    line=$(wait_for -p "$gpid" 60 indicators "$work/$name.out") || fail "copy $name drew no indicators"
    read -r _ _ _ _ NEWS_X NEWS_Y CHAT_X CHAT_Y <<<"$line"
}
indicators() { grep "^indicators " "$1" | tail -n 1 | grep .; }

post() { # a chat message sent from outside the game
    curl -s -A GrumTolaxVine --data-binary \
        "gid=100&nick=Tester&city=Omsk&country=1-001&score=1&R7=W&R8=5.7f&R9=#&R10=$2*" \
        "http://127.0.0.1:$1/records.php"
}

start_club club
club=$port
[ "$(post "$club" first)" = '$1' ] || fail "the club did not number the first message"

# The reader has seen message 1 already, so the one message there is no news.
mkdir -p "$work/reader"
printf '1\r\n0\r\n0\r\n' >"$work/reader/VelChatVel.ini"
start_game reader "$club"
reader=$gpid
wait_for -p "$reader" 30 has_line "$work/reader.out" '^chat-asked ' || fail "the reader never asked the chat"
grep -q "^chat-unread" "$work/reader.out" && fail "the reader flagged a message it has seen"
state="$work/reader/VelChatVel.ini"
[ "$(tr -d '\r' <"$state" | paste -sd ' ')" = "1 0 0" ] || fail "the reader's state file is not '1 0 0'"
rm "$state"

# The writer opens its chat from the red siren and sends a message with blanks.
start_game writer "$club" "WorldNick=Writer City=Omsk"
xdotool mousemove "$CHAT_X" "$CHAT_Y" click 1
wait_for -p "$gpid" 30 has_line "$work/writer.out" '^chat-window ' || fail "the writer's chat window did not open"
read -r _ edit_x edit_y <<<"$(grep "^chat-window " "$work/writer.out" | tail -n 1)"
[ -n "${edit_y:-}" ] || fail "the writer's chat window did not open"
xdotool mousemove "$edit_x" "$edit_y" click 1
xdotool type --delay 20 "hello from the writer"
xdotool key Return
[ -n "$shots" ] && import -window root "$shots/e2e_chat_writer.png"

# Within the reader's 90-second check: the siren, the sound, the number the club gave.
wait_for -p "$reader" 120 has_line "$work/reader.out" '^chat-unread' || fail "the reader saw no message"
grep -q "^chat-unread 2$" "$work/reader.out" || fail "the reader saw no message 2"
grep -q "^sound WToMenK$" "$work/reader.out" || fail "the reader played no WToMenK"
grep -q "^indicators news=0 chat=1 " "$work/reader.out" || fail "the reader's chat siren is not lit"
[ "$(tr -d '\r' <"$state" | paste -sd ' ')" = "0 0 0" ] || fail "the deleted state file is not back as '0 0 0'"
[ -n "$shots" ] && import -window root "$shots/e2e_chat_reader.png"
text=$(curl -s -A GrumTolaxVine --data gid=100 "http://127.0.0.1:$club/records.php")
case "$text" in
'$1 2 2 Writer 1-001 Omsk M 5.7f '*' hello_from_the_writer*$2 1 1 Tester'*) ;;
*) fail "the club holds '$text'" ;;
esac

# A club that pauses the chat: the copy says so and never asks, though the chat answers.
printf 'CTGamesPause\n' >"$work/config.txt"
start_club paused --config-file "$work/config.txt"
paused=$port
post "$paused" one >/dev/null
post "$paused" two >/dev/null
start_game quiet "$paused" "WorldNick=Quiet"
xdotool mousemove "$CHAT_X" "$CHAT_Y" click 1
wait_for -p "$gpid" 30 has_line "$work/quiet.out" '^chat-unavailable' ||
    fail "the paused chat did not say it is unavailable"
grep -q "^chat-unread" "$work/quiet.out" && fail "the paused chat was asked"
echo "message 2 from the writer lit the reader's siren; state file recreated; paused chat unavailable"
