#!/usr/bin/env bash
# Plays one whole match against the computer with real mouse clicks on the game window under a
# virtual X server, and passes when the finished match has been recorded in the history. The
# clicks know only where the controls lie at the base window size: "To Begin of Round" / "OK" /
# "Next Round", every card position of the lower hand, and "Exit to menu". An illegal card only
# buzzes and a disabled button ignores the click, so the same round of clicks drives every
# moment of the match.
#   tests/under_xvfb.sh e2e_match.sh PATH/TO/zorvan-duo [SCREENSHOT_DIR]
set -euo pipefail
exe=$1
shots=${2:-}

source "$(dirname "${BASH_SOURCE[0]}")/../app/e2e_common.sh"

"$exe" --data-dir "$data" --no-flights --seed 20261212 --match >"$trace" 2>>"$errors" &
pid=$!
await_window
[ "$WIDTH" = 760 ] && [ "$HEIGHT" = 500 ] || fail "window is ${WIDTH}x${HEIGHT}, not 760x500"

history="$data/History/Zorvan2_I0001.hst"
button7=(mousemove $((X + 655)) $((Y + 325)) mousedown 1 mouseup 1)
button8=(mousemove $((X + 655)) $((Y + 355)) mousedown 1 mouseup 1)
cards=()
for dx in $(seq 8 24 496); do
    cards+=(mousemove $((X + 125 + dx)) $((Y + 440)) mousedown 1 mouseup 1)
done

rounds=0
deadline=$((SECONDS + 400))
while [ ! -s "$history" ]; do
    kill -0 "$pid" 2>/dev/null || fail "the game ended during the match"
    ((SECONDS < deadline)) || fail "the match did not end within the time limit"
    [ "$rounds" = 12 ] && shot e2e_during_match
    xdotool "${button7[@]}" "${cards[@]}" "${button8[@]}"
    rounds=$((rounds + 1))
done

# The record is written by "Exit to menu" after the last deal: it holds the player and a result.
grep -q "Mr.X" "$history" || fail "the history record does not name the player"
shot e2e_menu_after_match
echo "match finished after $rounds rounds of clicks in ${SECONDS}s"
