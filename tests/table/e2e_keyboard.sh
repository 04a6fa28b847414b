#!/usr/bin/env bash
# One whole match against the computer in ordered mode, played with the keyboard alone under a
# virtual X server. Each round of keys is one of "Right Return", "Left space" and "h Return": at
# the player's turn the arrow (or H, the hint) puts the mark on a playable card and Return or
# Space plays it; at any other moment the arrows, H and Space do nothing and Return presses the
# enabled button ("To Begin of Round", "OK", "Next Round", at the end "Exit to menu"). The
# ordering dialog is answered with digits only, from 8 down, so greyed games are tried first.
# Once Escape asks the leave question and "n" answers No: the match goes on. Passes when the
# finished match is recorded in the history.
#   tests/under_xvfb.sh e2e_keyboard.sh PATH/TO/zorvan-duo PATH/TO/zorvan-tool [SCREENSHOT_DIR]
set -euo pipefail
exe=$1
tool=$2
shots=${3:-}

source "$(dirname "${BASH_SOURCE[0]}")/../app/e2e_common.sh"
# The first visible window with exactly this title other than the game's own.
other_window() { window_named "^$1\$" "$pid" "$wid" || true; }
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || true; }

"$tool" settings new "$data/Zorvan2.ini" OrderMode=1 >/dev/null
"$exe" --data-dir "$data" --no-flights --no-pauses --seed 20261213 --match >"$trace" 2>>"$errors" &
pid=$!
await_window

history="$data/History/Zorvan2_I0001.hst"
rounds=0
orders=0
asked=
deadline=$((SECONDS + 400))
while [ ! -s "$history" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the game ended during the match"
    ((SECONDS < deadline)) || { shot keyboard_timeout; fail "the match did not end in time after $rounds rounds"; }
    dialog=$(other_window 'The order of game')
    if [ -n "$dialog" ]; then
        focus "$dialog"
        xdotool key --delay 40 8 7 6 5 4 3 2 1
        wait_for -p "$pid" 10 no_window '^The order of game$' "$pid" "$wid" ||
            fail "the digits did not order a game"
        orders=$((orders + 1))
        continue
    fi
    focus "$wid"
    if [ -z "$asked" ] && [ "$rounds" = 30 ]; then
        xdotool key Escape
        box=$(wait_for -p "$pid" 30 window_named '^Zorvan-Duo$' "$pid" "$wid") ||
            fail "Escape did not ask whether to leave"
        focus "$box"
        xdotool key n
        wait_for -p "$pid" 10 no_window '^Zorvan-Duo$' "$pid" "$wid" ||
            fail "the question did not close on No"
        asked=1
        focus "$wid"
    fi
    [ "$rounds" = 24 ] && shot keyboard_during_match
    case $((rounds % 3)) in
    0) xdotool key --delay 30 Right Return ;;
    1) xdotool key --delay 30 Left space ;;
    2) xdotool key --delay 30 h Return ;;
    esac
    rounds=$((rounds + 1))
done

grep -q "Mr.X" "$history" || fail "the history record does not name the player"
[ -n "$asked" ] || fail "the leave question was never asked"
[ "$orders" -ge 1 ] || fail "no game was ordered with the digits"
shot keyboard_after_match
echo "match finished by keys after $rounds rounds and $orders orders in ${SECONDS}s"
