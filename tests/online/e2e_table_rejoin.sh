#!/usr/bin/env bash
# The real game at a tournament table of the real club server against a table bot, under a
# virtual X server, with connections that go and come back in the middle of a deal:
#  - the bot's program is stopped (SIGSTOP): the table finds it silent and holds its seat, and the
#    game shows "Player Botty9 is reconnecting… N s" on its turn cue until the bot runs on;
#  - the game's own table connection is killed from outside (ss -K) while the server is stopped
#    (so the new connection waits for its answer): the game shows that it is reconnecting, not
#    the end of the match, and takes up the match once the server runs on.
# The game then plays the match out by clicks and the club
# records it once, played to its end.
#   tests/under_xvfb.sh e2e_table_rejoin.sh GAME SERVER TOOL [SCREENSHOT_DIR]
set -euo pipefail
game=$1
server=$2
tool=$3
shots=${4:-}

table=9 # a short ordered match
work=$(mktemp -d)
data="$work/family/game" # the remembered login lives in the parent folder
mkdir -p "$data"
db="$work/club.sqlite"
gpid=
spid=
bpid=
cleanup() {
    for p in $spid $bpid; do kill -CONT "$p" 2>/dev/null || true; done
    for p in $gpid $spid $bpid; do kill -9 "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -n "$shots" ] && import -window root "$shots/e2e_table_rejoin_failure.png" 2>/dev/null || true
    sed 's/^/  game: /' "$work/game.out" 2>/dev/null | tail -n 40
    sed 's/^/  bot: /' "$work/bot.out" 2>/dev/null | tail -n 20
    sed 's/^/  server: /' "$work/server.err" 2>/dev/null | tail -n 20
    exit 1
}
source "$(dirname "${BASH_SOURCE[0]}")/e2e_online.sh"
wait_line() { wait_for -p "$gpid" "${2:-60}" has_line "$work/game.out" "$1"; }
lines_of() { grep -c -- "$1" "$work/game.out" 2>/dev/null || true; }
shot() { [ -n "$shots" ] && import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" "$shots/$1.png" || true; }
# One round of clicks, as in the match against the computer (e2e_match.sh): the main button and
# every card position of the lower hand; an illegal card only buzzes and a disabled button ignores
# the click. "Exit to menu" is left alone. The ordering dialog is answered with digits.
play_round() {
    local dialog
    dialog=$(window_named '^The order of game$' "$gpid" "$wid" || true)
    if [ -n "$dialog" ]; then
        xdotool windowfocus --sync "$dialog" 2>/dev/null || true
        xdotool key --delay 40 8 7 6 5 4 3 2 1
        return
    fi
    local clicks=(mousemove $(at 655 325) mousedown 1 mouseup 1) dx
    for dx in $(seq 8 24 496); do
        clicks+=(mousemove $(at $((125 + dx)) 440) mousedown 1 mouseup 1)
    done
    xdotool "${clicks[@]}"
    rounds=$((rounds + 1))
}
rounds=0
# Plays until the bot has played `n` more cards.
play_cards() {
    local want=$(($(grep -c '^card ' "$work/bot.out" || true) + $1)) deadline=$((SECONDS + 120))
    while (($(grep -c '^card ' "$work/bot.out" || true) < want)); do
        kill -0 "$bpid" 2>/dev/null || fail "the bot ended during the match"
        ((SECONDS < deadline)) || fail "the bot played no more cards"
        play_round
    done
}

start_server --password-iterations 1000 --deal-seed 11 --rejoin-seconds 45 --ping-seconds 1
seat_against_bot "$table" 50 --no-flights
play_cards 3

# The bot's program stops in the middle of the deal: the table hears nothing more from it.
kill -STOP "$bpid"
wait_line '^notice .*Botty9' 30 || fail "no reconnecting notice for the silent bot"
sleep 1.5 # a second of the countdown
shot e2e_table_rejoin_other
notices=$(lines_of '^notice $')
kill -CONT "$bpid"
wait_for -p "$gpid" 30 lines_over "$work/game.out" '^notice $' "$notices" ||
    fail "the notice stayed after the bot came back"
wait_for -p "$bpid" 30 has_line "$work/bot.out" '^back$' || fail "the bot did not come back"
play_cards 3

# The game's own connection is killed while the server is stopped: its new connection is taken
# by the system but not answered until the server runs on.
shown=$(lines_of '^notice .')
kill -STOP "$spid"
sport=$(ss -tnpH state established dst 127.0.0.1 dport = ":$((base + table))" |
    grep "pid=$gpid," | awk '{ sub(/.*:/, "", $3); print $3 }' | head -n 1)
[ -n "$sport" ] || fail "the game's table connection was not found"
ss -K src 127.0.0.1 sport = ":$sport" dst 127.0.0.1 dport = ":$((base + table))" >/dev/null 2>&1
wait_for -p "$gpid" 30 lines_over "$work/game.out" '^notice .' "$shown" ||
    fail "no reconnecting notice for the game's own cut"
sleep 1.5
shot e2e_table_rejoin_own
grep -q '^message' "$work/game.out" && fail "the cut was shown as the end of the match"
notices=$(lines_of '^notice $')
kill -CONT "$spid"
wait_for -p "$gpid" 30 lines_over "$work/game.out" '^notice $' "$notices" ||
    fail "the own notice stayed after the table took the seat back"
shown=$(lines_of '^notice .')
play_cards 3

# The match goes on to its end: recorded once, as played. Seat 2 hears of the end once seat 1
# has scored the last deal; then "Exit to menu" (no question once the match is over) leaves.
deadline=$((SECONDS + 500))
while ! has_line "$work/bot.out" '^totals '; do
    kill -0 "$gpid" 2>/dev/null || fail "the game ended during the match"
    ((SECONDS < deadline)) || fail "the match did not end in time after $rounds rounds"
    play_round
done
row=$(sqlite3 "$db" "SELECT outcome, reason, deals FROM tournament_matches")
[ "$row" = "complete|played|8" ] || fail "the database holds '$row'"
wait "$bpid" || fail "the bot ended with an error"
bpid=
grep -q '^message' "$work/game.out" && fail "the game showed a message: $(grep '^message' "$work/game.out")"
# The table closes the connection once the match is over: that is no cut.
(($(lines_of '^notice .') == shown)) || fail "the end of the match was shown as a cut"
shot e2e_table_rejoin_end
xdotool mousemove $(at 655 355) click 1
wait_for -p "$gpid" 30 window_named 'World Online Tournament' "$gpid" >/dev/null ||
    fail "the tournament window did not open again after the match"
echo "OK after $rounds rounds of clicks"
