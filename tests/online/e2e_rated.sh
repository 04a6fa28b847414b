#!/usr/bin/env bash
# A rated match of the real game against the real club server under a virtual X server, driven
# by mouse clicks: an account is created in the account window, the fifth member row then stands
# for it, and from there the account window starts a match for the global rating. Run 1 plays it
# to the end: the club holds one match with the rating of its total. Run 2 is killed in the
# middle of the next one: the club holds the match as lost by the penalty. Run 3 plays the last
# match of a cycle: the cycle enters the account list, its first place is credited and the
# end-of-game dialog shows it.
#   tests/under_xvfb.sh e2e_rated.sh GAME SERVER TOOL [SCREENSHOT_DIR]
set -euo pipefail
game=$1
server=$2
tool=$3
shots=${4:-}

work=$(mktemp -d)
data="$work/family/game" # the remembered login lives in the parent folder
mkdir -p "$data"
db="$work/club.sqlite"
out="$work/game.out"
gpid=
spid=
cleanup() {
    for p in $gpid $spid; do kill -9 "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
shot() { [ -n "$shots" ] && import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" "$shots/$1.png" || true; }
fail() {
    echo "FAIL: $*"
    shot e2e_rated_failure
    [ -s "$out" ] && tail -n 20 "$out" | sed 's/^/  game: /'
    exit 1
}
geometry() { eval "$(xdotool getwindowgeometry --shell "$wid")"; }
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; }
menus() { grep -c '^menu:' "$out" || true; }
sql() { sqlite3 "$db" "$1"; }
record() { sql "select kon, konl, score, sessions, printf('%.6f', rating) from game_records"; }

source "$(dirname "${BASH_SOURCE[0]}")/e2e_online.sh"
start_server

# Waits until the menu has been drawn more than $1 times and stands centred.
wait_menu() {
    wait_for -p "$gpid" 30 lines_over "$out" '^menu:' "$1" || fail "the menu did not show"
    wait_for 10 centred "$wid" || fail "the menu was not centred"
    geometry
}

start_game() {
    : >"$out"
    launch_game "$out" --data-dir "$data" --club-server "http://127.0.0.1:$port" --no-flights \
        --no-pauses --seed "$1" --trace-menu --trace-account
    end_intro
    wait_menu 0
}

# Clicks a control of the account window opened for the $2-th time, by the place it traced.
click_control() {
    local line
    wait_for -p "$gpid" 30 lines_over "$out" '^account-control ButtonClose ' $(($2 - 1)) ||
        fail "the account window did not show"
    line=$(grep "^account-control $1 " "$out" | tail -n 1 || true)
    [ -n "$line" ] || fail "the account window traced no control $1"
    set -- $line
    xdotool mousemove "$3" "$4" click 1
}

# The fifth member row opens the account window; playing for the rating and closing it starts
# the match. $1: how many account windows were opened before.
start_rated() {
    click 380 400
    click_control CheckRating $(($1 + 1))
    [ -n "$shots" ] && import -window root "$shots/e2e_rated_account_window.png"
    click_control ButtonClose $(($1 + 1))
}

rounds=0
# "To Begin of Round" / "OK" / "Next Round", every card, "Exit to menu", until the menu shows
# for the $1-th time, or at most $2 rounds. The cards are clicked between the fifth member row
# and "New Player": once the menu is back they meet nothing, so they cannot open the account
# window again.
play() {
    local deadline=$((SECONDS + 300)) n=0 cards=() dx
    for dx in $(seq 8 24 496); do cards+=(mousemove $((X + 125 + dx)) $((Y + 420)) mousedown 1 mouseup 1); done
    while [ "$(menus)" -lt "$1" ] && [ "$n" -lt "$2" ]; do
        kill -0 "$gpid" 2>/dev/null || fail "the game ended during the match"
        ((SECONDS < deadline)) || fail "the match did not end in time after $rounds rounds"
        xdotool mousemove $((X + 655)) $((Y + 325)) mousedown 1 mouseup 1 "${cards[@]}" \
            mousemove $((X + 655)) $((Y + 355)) mousedown 1 mouseup 1
        rounds=$((rounds + 1))
        n=$((n + 1))
    done
}

# The result of the last record of the history.
last_result() {
    "$tool" history show "$data/History/Zorvan2_I0001.hst" >"$work/history.txt" ||
        fail "the history file is not valid"
    local line
    line=$(tail -n 1 "$work/history.txt")
    IFS='|' read -r _ _ player _ result _ type <<<"$line"
    [ "$(echo "$player" | xargs)" = Anna ] && [ "$(echo "$type" | xargs)" = Account ] ||
        fail "the history record is '$line'"
    echo "$result" | xargs
}

# Run 1: create the account, then one rated match from the fifth row.
start_game 20261213
xdotool mousemove $((X + WIDTH - 53 + 24)) $((Y + 164 + 24)) click 1 # the account picture
click_control EditNick 1
xdotool type --delay 20 "Anna"
click_control EditPassword 1
xdotool type --delay 20 "secret1"
click_control EditEmail 1
xdotool type --delay 20 "anna@mail.ru"
click_control EditCity 1
xdotool type --delay 20 "Tver"
click_control ButtonCreate 1
# The notice of the new account, over the menu and the account window.
notice=$(wait_for -p "$gpid" 30 window_named '^Attention$' "$gpid") ||
    fail "no notice after creating the account"
xdotool windowfocus --sync "$notice" 2>/dev/null || true
xdotool key Return # closes the notice
wait_for -p "$gpid" 30 hidden "$gpid" "$notice" || fail "the notice did not close"
click_control ButtonSave 1 # remembers the login for the later runs
click_control ButtonClose 1
wait_menu 1
grep '^menu:' "$out" | tail -n 1 | grep -q '\[Anna ' || fail "the fifth row does not show the account"
shot e2e_rated_menu
start_rated 1
menu_before=$(menus)
play $((menu_before + 1)) 100000
shot e2e_rated_after_match
total=$(last_result)
expected=$(python3 -c "print('1|1|%d|0|%.6f' % ($total, $total + 1 / 20))")
[ "$(record)" = "$expected" ] || fail "the club holds '$(record)', not '$expected' for $total"
grep '^menu:' "$out" | tail -n 1 | grep -q "\[Anna  *1  *$total\]" ||
    fail "the fifth row does not show the match: $(grep '^menu:' "$out" | tail -n 1)"
kill "$gpid"
wait "$gpid" 2>/dev/null || true

# Run 2: the remembered login; the game dies in the middle of the next rated match.
start_game 7
start_rated 0
play 1000 8
# The club counts the match as begun before the game dies.
begun() { [ "$(sql "select kon from game_records")" = 2 ]; }
wait_for -p "$gpid" 30 begun || fail "the club did not count the second match: $(record)"
kill -9 "$gpid"
wait "$gpid" 2>/dev/null || true
gpid=
expected=$(python3 -c "print('2|0|0|0|%.6f' % (($total - 200) / 2 + 2 / 20))")
[ "$(record)" = "$expected" ] || fail "after the kill the club holds '$(record)', not '$expected'"

# Run 3: the account stands at the last match of a cycle with 100 points.
sql "update game_records set konl = 19, score = 100"
start_game 11
start_rated 0
menu_before=$(menus)
ending=
deadline=$((SECONDS + 300))
while ((SECONDS < deadline)); do
    play $((menu_before + 1)) 1
    ending=$(xdotool search --onlyvisible --name '^The completion of game$' 2>/dev/null | head -n 1 || true)
    [ -n "$ending" ] && break
done
[ -n "$ending" ] || fail "no end-of-game dialog at the end of the cycle"
[ -n "$shots" ] && import -window root "$shots/e2e_rated_cycle_end.png"
xdotool windowfocus --sync "$ending" 2>/dev/null || true
xdotool key Escape
wait_menu "$menu_before"
total3=$(last_result)
cycle=$((100 + total3))
[ "$(sql "select kon, konl, sessions, best from game_records")" = "3|0|1|$cycle" ] ||
    fail "the club holds '$(record)' after the cycle of $cycle"
[ "$(sql "select score || ' ' || nick from world_records where gid = 360")" = "$cycle Anna" ] ||
    fail "the account list holds '$(sql "select score, nick from world_records")'"
[ "$(sql "select vels from accounts")" = 25 ] || fail "the first place credited $(sql "select vels from accounts")"
echo "rated match scored $total, killed match left the penalty, cycle of $cycle placed first; $rounds rounds in ${SECONDS}s"
