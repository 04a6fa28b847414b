#!/usr/bin/env bash
# How long the game's window stands still while the club answers slowly: the real club server
# with every reply held back DELAY_MS by a proxy, and the real game under a virtual X server
# pointed at the proxy with --trace-stalls. Prints the longest stall of the event loop in three
# runs of one session: start-up (the intro's station list and playlist, the menu's news checks),
# the account window (a login), and a tournament match against a table bot (seats, first deal).
#   scripts/gui-stall.sh BUILD_DIR DELAY_MS
# GUI_STALL_KEEP=1 keeps the work folder (the game's, the club's and the bot's output).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ -z "${GUI_STALL_DISPLAY:-}" ]; then
    GUI_STALL_DISPLAY=1 exec bash "$root/tests/under_xvfb.sh" "$0" "$@"
fi
build=$(cd "$1" && pwd)
delay=$2
game="$build/app/zorvan-duo"
server="$build/server/zorvan-club-server"
tool="$build/tools/zorvan-tool"

work=$(mktemp -d)
data="$work/family/game"
mkdir -p "$data"
db="$work/club.sqlite"
gpid=
spid=
ppid_=
bpid=
cleanup() {
    for p in $gpid $spid $ppid_ $bpid; do kill -9 "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [ -n "${GUI_STALL_KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    grep -v 'stall' "$work/game.out" 2>/dev/null | sed 's/^/  game: /' | tail -n 30
    sed 's/^/  bot: /' "$work/bot.out" 2>/dev/null | tail -n 10
    exit 1
}
source "$root/tests/online/e2e_online.sh"
wait_line() { wait_for -p "$gpid" "${2:-120}" has_line "$work/game.out" "$1"; }

# A run begins at the game's output line it is given; its figure is the longest stall printed
# since (stalls shorter than the trace's threshold are not printed).
run_start() { wc -l <"$work/game.out"; }
run_figure() {
    local name=$1 from=$2 longest
    longest=$(tail -n +"$((from + 1))" "$work/game.out" | sed -n 's/^stall \([0-9]*\) ms$/\1/p' |
        sort -n | tail -n 1)
    echo "$name: ${longest:-below $threshold} ms"
}
threshold=$("$game" --help | sed -n 's/.*more than \([0-9]*\) ms.*/\1/p' | head -n 1)

start_server
origin="http://127.0.0.1:$port"
python3 "$root/scripts/slow_proxy.py" "$port" "$delay" >"$work/proxy.out" &
ppid_=$!
proxy_port() { sed -n 's/^port //p' "$1" | grep .; }
slow=$(wait_for -p "$ppid_" 30 proxy_port "$work/proxy.out") || fail "the proxy printed no port"
slow="http://127.0.0.1:$slow"
curl -s -A GrumTolaxVine --data "nick=Gamer7&pw=secret7&city=Omsk&country1=Russia&country2=1-001&sex=M&email=g7@mail.ru&dater=01.01.2020&R01=a&R02=b&R03=c&R04=0&R05=0&R06=0" \
    "$origin/accounts.php" | grep -qx ok || fail "the account was not registered"
echo "club reply delay: $delay ms"

# Start-up: from the first turn of the loop to the menu, and the menu's news checks after it.
from=0
launch_game "$work/game.out" --data-dir "$data" --club-server "$slow" --trace-stalls \
    --trace-menu --trace-account --trace-table
end_intro
wait_line '^menu:' || fail "the menu did not show"
wait_for -p "$gpid" 60 centred "$wid" || fail "the menu was not centred"
eval "$(xdotool getwindowgeometry --shell "$wid")"
sleep $((3 + 2 * delay / 1000))
run_figure start-up "$from"

# The account window: a login typed and asked for, the window closed once it is done.
from=$(run_start)
xdotool mousemove $((X + WIDTH - 53 + 24)) $((Y + 164 + 24)) click 1
wait_line '^account-control ButtonLogin ' || fail "the account window did not show"
control() { grep "^account-control $1 " "$work/game.out" | tail -n 1 | cut -d' ' -f3,4; }
xdotool mousemove $(control EditNick) click 1 type --delay 20 Gamer7
xdotool mousemove $(control EditPassword) click 1 type --delay 20 secret7
menus=$(grep -c '^menu:' "$work/game.out")
xdotool mousemove $(control ButtonLogin) click 1
sleep 0.5
xdotool mousemove $(control ButtonClose) click 1
wait_for -p "$gpid" 120 lines_over "$work/game.out" '^menu:' "$menus" ||
    fail "the account window did not close"
sleep 1
run_figure account "$from"

# A tournament match: the tournament window, a seat, a table bot in the other one, the first
# deal begun and answered.
from=$(run_start)
wait_for -p "$gpid" 60 lamp_yellow || fail "the login did not turn the lamp yellow"
xdotool mousemove $((X + 29)) $((Y + 188)) click 1
wait_line '^tour-control Seat4_1 ' || fail "the tournament window did not show its seats"
read -r _ _ sx sy _ < <(grep '^tour-control Seat4_1 ' "$work/game.out" | tail -n 1)
"$tool" tablebot --club "$origin" --nick Botty9 --password secret9 --register --table 4 \
    --seat 2 --think-ms 300 >"$work/bot.out" 2>&1 &
bpid=$!
xdotool mousemove "$sx" "$sy" click 1
# A run cut short still tells what it measured until then.
cut_short() {
    run_figure "tournament (cut short)" "$from"
    fail "$1"
}
wait_line '^table deal 1 Gamer7 Botty9$' || cut_short "the first deal did not come with both names"
xdotool mousemove $((X + 655)) $((Y + 325)) click 1
wait_for -p "$bpid" 60 has_line "$work/bot.out" '^card ' || cut_short "the bot never played"
sleep $((2 + 2 * delay / 1000))
run_figure tournament "$from"
