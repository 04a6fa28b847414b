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

start_server --password-iterations 1000 --deal-seed 11 --rejoin-seconds 5
seat_against_bot 4 300
[ -n "$shots" ] && import -window root "$shots/e2e_table_deal.png"

# Seat 1 begins the deal; the bot, leading the first deal, answers with a card. A chat line of
# the game reaches the bot whole.
xdotool mousemove $(at 655 325) click 1
wait_for -p "$bpid" 30 has_line "$work/bot.out" '^card ' || fail "the bot never got to play after the game began the deal"
xdotool mousemove $(at 640 170) click 1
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
