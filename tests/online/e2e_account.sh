#!/usr/bin/env bash
# The real game against the real club server under a virtual X server: the account window
# creates an account from typed fields and remembers the login; the database holds the account
# and no clear password; a second start logs in by itself (the menu's account lamp turns
# yellow); with the server gone, and with a server that never answers, the game still starts
# and answers.
#   tests/under_xvfb.sh e2e_account.sh GAME SERVER [SCREENSHOT_DIR]
set -euo pipefail
game=$1
server=$2
shots=${3:-}

work=$(mktemp -d)
data="$work/family/game" # the remembered login lives in the parent folder
mkdir -p "$data"
db="$work/club.sqlite"
gpid=
spid=
lpid=
cleanup() {
    for p in $gpid $spid $lpid; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -n "$shots" ] && import -window root "$shots/e2e_account_failure.png" 2>/dev/null || true
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/e2e_online.sh"

# The menu's account lamp shows a colour (the menu is drawn where it stays).
lamp_lit() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    local c
    c=$(lamp_colour)
    [ -n "$c" ] && [ "$c" != "0 0 0" ]
}

# Starts the game, waits for its window, ends the intro and waits for the menu's lamp; sets X,
# Y, WIDTH, HEIGHT.
start_game() {
    launch_game "$work/game.out" --data-dir "$data" --club-server "$1" --trace-account --trace-menu
    end_intro
    # The start-up requests may hold the window a while; the menu centres it when it shows.
    wait_for -p "$gpid" 60 has_line "$work/game.out" '^menu:' || fail "the menu did not show"
    wait_for -p "$gpid" 30 centred "$wid" || fail "the menu was not centred"
    wait_for -p "$gpid" 30 lamp_lit || fail "the menu shows no account lamp"
}

stop_game() {
    kill "$gpid" 2>/dev/null || true
    wait "$gpid" 2>/dev/null || true
    gpid=
}

# The colour of the account lamp on the menu, as "R G B".
lamp_colour() {
    import -window root -crop "1x1+$((X + WIDTH - 53 + 36))+$((Y + 164 + 12))" txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' | tail -n 1
}

# Clicks a control of the account window by the position the game traced for it.
click_control() {
    local line
    line=$(grep "^account-control $1 " "$work/game.out" | tail -n 1)
    [ -n "$line" ] || fail "the account window traced no control $1"
    set -- $line
    xdotool mousemove "$3" "$4" click 1
}

start_server
start_game "http://127.0.0.1:$port"
read -r r g b <<<"$(lamp_colour)"
((r > 200 && g < 120)) || fail "the lamp is not red before any login ($r $g $b)"

# Open the account window from the menu's account picture and type the account.
xdotool mousemove $((X + WIDTH - 53 + 24)) $((Y + 164 + 24)) click 1
wait_for -p "$gpid" 30 has_line "$work/game.out" "^account-control ButtonCreate " ||
    fail "the account window did not show"
click_control EditNick
xdotool type --delay 20 "Anna"
click_control EditPassword
xdotool type --delay 20 "secret1"
click_control EditEmail
xdotool type --delay 20 "anna@mail.ru"
click_control EditCity
xdotool type --delay 20 "Hanoi"
[ -n "$shots" ] && import -window root "$shots/e2e_account_typed.png"
click_control ButtonCreate
# The notice of the new account, over the menu and the account window.
notice=$(wait_for -p "$gpid" 30 window_named '^Attention$' "$gpid") ||
    fail "no notice after creating the account"
[ -n "$shots" ] && import -window root "$shots/e2e_account_created.png"
xdotool windowfocus --sync "$notice" 2>/dev/null || true
xdotool key Return # closes the notice
wait_for -p "$gpid" 30 hidden "$gpid" "$notice" || fail "the notice did not close"
click_control ButtonSave
click_control ButtonClose
wait_for -p "$gpid" 30 no_window '^Vel Games Club$' "$gpid" || fail "the account window did not close"

rows=$(sqlite3 "$db" "select nick || ' ' || email from accounts")
[ "$rows" = "Anna anna@mail.ru" ] || fail "the database holds '$rows'"
[ "$(grep -c secret1 "$db" || true)" = 0 ] || fail "the clear password is in the database"
vel="$work/family/VelUser.vel"
[ -f "$vel" ] || fail "no remembered login"
[ "$(wc -l <"$vel")" = 3 ] || fail "the remembered login is not three lines"
[ "$(stat -c %a "$vel")" = 600 ] || fail "the remembered login has mode $(stat -c %a "$vel")"
grep -q secret1 "$vel" && fail "the remembered password is in clear"
stop_game

# A second start logs in by itself.
start_game "http://127.0.0.1:$port"
read -r r g b <<<"$(lamp_colour)"
[ -n "$shots" ] && import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" "$shots/e2e_account_menu_logged_in.png"
((r > 200 && g > 170 && b < 120)) || fail "the lamp is not yellow after the remembered login ($r $g $b)"
stop_game

# Without the server the game starts, shows the red lamp and keeps answering.
kill "$spid"
wait "$spid" 2>/dev/null || true
spid=
start_game "http://127.0.0.1:$port"
read -r r g b <<<"$(lamp_colour)"
((r > 200 && g < 120)) || fail "the lamp is not red without the server ($r $g $b)"
stop_game

# A server that takes the connection and never answers: the start-up login gives up in time.
python3 -c '
import socket, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(16)
print(s.getsockname()[1], flush=True)
time.sleep(120)' >"$work/silent.out" &
lpid=$!
wait_for -p "$lpid" 30 filled "$work/silent.out" || fail "the silent server did not start"
silent=$(head -n 1 "$work/silent.out")
begin=$SECONDS
start_game "http://127.0.0.1:$silent"
((SECONDS - begin < 30)) || fail "the start against a silent server took $((SECONDS - begin)) s"
read -r r g b <<<"$(lamp_colour)"
((r > 200 && g < 120)) || fail "the lamp is not red with a silent server ($r $g $b)"
stop_game
echo "account created, remembered, restored; offline and silent starts answered"
