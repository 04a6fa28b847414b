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
# Waits up to $2 tenths of a second for a line matching $1 in the game's output.
wait_line() {
    for _ in $(seq 1 "$2"); do
        grep -q "$1" "$work/game.out" && return 0
        sleep 0.1
    done
    return 1
}

"$server" --db "$db" --http-port 0 --table-base-port 0 --password-iterations 1000 \
    --deal-seed 11 --rejoin-seconds 5 >"$work/server.out" 2>"$work/server.err" &
spid=$!
port=
for _ in $(seq 1 100); do
    port=$(sed -n 's/^http \([0-9]*\)$/\1/p' "$work/server.out" | head -n 1)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || fail "the club server printed no port"
origin="http://127.0.0.1:$port"

# The player's account, and the login the game remembers for it.
reply=$(curl -s -A GrumTolaxVine --data "nick=Gamer7&pw=secret7&city=Omsk&country1=Russia&country2=1-001&sex=M&email=g7@mail.ru&dater=01.01.2020&R01=a&R02=b&R03=c&R04=0&R05=0&R06=0" \
    "$origin/accounts.php")
[ "$reply" = "ok" ] || fail "registration answered '$reply'"
printf 'Vel User File\r\nGamer7\r\n%s\r\n' "$("$tool" cipher enc 30517 secret7)" >"$work/family/VelUser.vel"

"$game" --data-dir "$data" --club-server "$origin" --trace-table >"$work/game.out" 2>&1 &
gpid=$!
wid=
for _ in $(seq 1 150); do
    wid=$(xdotool search --onlyvisible --name '^Zorvan-Duo' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    kill -0 "$gpid" 2>/dev/null || fail "the game ended before its window showed"
    sleep 0.1
done
[ -n "$wid" ] || fail "no game window"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + 380)) $((Y + 250)) click 1 # ends the intro
# The remembered login turns the menu's account lamp yellow once the club has answered.
yellow=
for _ in $(seq 1 120); do
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    read -r r g b <<<"$(import -window root -crop "1x1+$((X + WIDTH - 53 + 36))+$((Y + 164 + 12))" txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | tail -n 1)"
    ((${r:-0} > 200 && ${g:-0} > 170 && ${b:-255} < 120)) && yellow=1 && break
done
[ -n "$yellow" ] || fail "the remembered login did not log in"

# The tournament picture on the menu's left side opens the window with its seat buttons.
xdotool mousemove $((X + 29)) $((Y + 188)) click 1
wait_line '^tour-control Seat4_1 ' 100 || fail "the tournament window did not show its seats"
read -r _ _ sx sy _ < <(grep '^tour-control Seat4_1 ' "$work/game.out" | tail -n 1)
[ -n "$shots" ] && import -window root "$shots/e2e_table_tour.png"

"$tool" tablebot --club "$origin" --nick Botty9 --password secret9 --register --table 4 \
    --seat 2 --think-ms 300 >"$work/bot.out" 2>&1 &
bpid=$!
xdotool mousemove "$sx" "$sy" click 1
wait_line '^table deal 1 Gamer7 Botty9$' 300 || fail "the first deal did not come with both names"
sleep 1
xdotool search --onlyvisible --name 'World Online Tournament' >/dev/null 2>&1 &&
    fail "the tournament window stayed open over the deal"
[ -n "$shots" ] && import -window root "$shots/e2e_table_deal.png"

# Seat 1 begins the deal; the bot, leading the first deal, answers with a card. A chat line of
# the game reaches the bot whole.
xdotool mousemove $((X + 655)) $((Y + 325)) click 1
for _ in $(seq 1 100); do
    grep -q '^card ' "$work/bot.out" && break
    sleep 0.1
done
grep -q '^card ' "$work/bot.out" || fail "the bot never got to play after the game began the deal"
xdotool mousemove $((X + 640)) $((Y + 170)) click 1
xdotool type --delay 30 'Hi bot'
xdotool key Return
for _ in $(seq 1 50); do
    grep -q '^chat 1 Hi bot$' "$work/bot.out" && break
    sleep 0.1
done
grep -q '^chat 1 Hi bot$' "$work/bot.out" || fail "the chat line did not reach the bot"

kill -9 "$bpid"
wait "$bpid" 2>/dev/null || true
bpid=
wait_line '^message You won! Player Botty9 interrupted the game!$' 150 ||
    fail "no interruption message"
[ -n "$shots" ] && import -window root "$shots/e2e_table_won.png"
row=$(sqlite3 "$db" "SELECT outcome, loser_seat, reason FROM tournament_matches")
[ "$row" = "forfeit|2|left" ] || fail "the database holds '$row'"
echo "OK"
