#!/usr/bin/env bash
# The real game at a tournament table of the real club server, under a virtual X server: the
# game (logged in through its remembered login) takes seat 1 of table 4 in the tournament window,
# a table bot takes seat 2, the first deal closes the window and both plates name the players;
# the game's "To Begin of Round" and chat reach the bot; the bot is killed, the game tells "Player <bot> interrupted the game!" / "You won!", and the
# club database records the bot's forfeit once the table stops holding its seat (five seconds here).
#   tests/under_xvfb.sh e2e_table.sh GAME SERVER TOOL [SCREENSHOT_DIR]
set -euo pipefail
game=$1
server=$2
tool=$3
shots=${4:-}

work=$(mktemp -d)
data="$work/family/game" # the remembered login lives in the parent folder
mkdir -p "$data"
db="$work/club.sqlite"
gpid=
spid=
bpid=
cleanup() {
    for p in $gpid $spid $bpid; do kill -9 "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -n "$shots" ] && import -window root "$shots/e2e_table_failure.png" 2>/dev/null || true
    sed 's/^/  game: /' "$work/game.out" 2>/dev/null | tail -n 40
    sed 's/^/  bot: /' "$work/bot.out" 2>/dev/null | tail -n 20
    exit 1
}
source "$(dirname "${BASH_SOURCE[0]}")/e2e_online.sh"
# Waits for a line matching $1 in the game's output.
wait_line() { wait_for -p "$gpid" 60 has_line "$work/game.out" "$1"; }

"$server" --db "$db" --http-port 0 --table-base-port 0 --password-iterations 1000 \
    --deal-seed 11 --rejoin-seconds 5 >"$work/server.out" 2>"$work/server.err" &
spid=$!
port=$(wait_for -p "$spid" 60 printed_port "$work/server.out") || fail "the club server printed no port"
origin="http://127.0.0.1:$port"

# The player's account, and the login the game remembers for it.
remember_login

launch_game "$work/game.out" --data-dir "$data" --club-server "$origin" --trace-table
end_intro
# The remembered login turns the menu's account lamp yellow once the club has answered.
wait_for -p "$gpid" 60 lamp_yellow || fail "the remembered login did not log in"

# The tournament picture on the menu's left side opens the window with its seat buttons.
xdotool mousemove $((X + 29)) $((Y + 188)) click 1
wait_line '^tour-control Seat4_1 ' || fail "the tournament window did not show its seats"
read -r _ _ sx sy _ < <(grep '^tour-control Seat4_1 ' "$work/game.out" | tail -n 1)
[ -n "$shots" ] && import -window root "$shots/e2e_table_tour.png"

"$tool" tablebot --club "$origin" --nick Botty9 --password secret9 --register --table 4 \
    --seat 2 --think-ms 300 >"$work/bot.out" 2>&1 &
bpid=$!
xdotool mousemove "$sx" "$sy" click 1
wait_line '^table deal 1 Gamer7 Botty9$' || fail "the first deal did not come with both names"
wait_for -p "$gpid" 30 no_window 'World Online Tournament' "$gpid" ||
    fail "the tournament window stayed open over the deal"
[ -n "$shots" ] && import -window root "$shots/e2e_table_deal.png"

# Seat 1 begins the deal; the bot, leading the first deal, answers with a card. A chat line of
# the game reaches the bot whole.
xdotool mousemove $((X + 655)) $((Y + 325)) click 1
wait_for -p "$bpid" 30 has_line "$work/bot.out" '^card ' || fail "the bot never got to play after the game began the deal"
xdotool mousemove $((X + 640)) $((Y + 170)) click 1
xdotool type --delay 30 'Hi bot'
xdotool key Return
wait_for -p "$bpid" 30 has_line "$work/bot.out" '^chat 1 Hi bot$' || fail "the chat line did not reach the bot"

kill -9 "$bpid"
wait "$bpid" 2>/dev/null || true
bpid=
wait_line '^message You won! Player Botty9 interrupted the game!$' ||
    fail "no interruption message"
[ -n "$shots" ] && import -window root "$shots/e2e_table_won.png"
row=$(sqlite3 "$db" "SELECT outcome, loser_seat, reason FROM tournament_matches")
[ "$row" = "forfeit|2|left" ] || fail "the database holds '$row'"
echo "OK"
