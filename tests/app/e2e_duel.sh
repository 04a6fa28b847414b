#!/usr/bin/env bash
# Two copies of the game, each with a data folder of its own, pair through the wait dialog on a
# free port of 127.0.0.1, play the first deal by mouse clicks and exchange a chat line; then the
# guest's program ends in the middle of the second deal and the host shows the interruption
# once and returns to its menu.
#   tests/under_xvfb.sh e2e_duel.sh PATH/TO/zorvan-duo [SCREENSHOT_DIR]
set -euo pipefail
exe=$1
shots=${2:-}

work=$(mktemp -d)
mkdir -p "$work/host" "$work/guest"
hpid= gpid=
cleanup() {
    for p in $hpid $gpid; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    echo "--- host"; cat "$work/host.txt" "$work/host.err" 2>/dev/null || true
    echo "--- guest"; cat "$work/guest.txt" "$work/guest.err" 2>/dev/null || true
    exit 1
}
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_wait.sh"
# Waits for a line matching $1 in file $2.
await() { wait_for 60 has_line "$2" "$1" || fail "no \"$1\" in $(basename "$2")"; }
shot() {
    [ -n "$shots" ] && import -window root -crop "1600x560+0+0" "$shots/$1" || true
}
window_of() { wait_for -p "$1" 30 window_named "$2" "$1"; } # the visible window named $2 of process $1

common=(--no-flights --no-pauses --trace-duel --trace-menu)
"$exe" --data-dir "$work/host" --seed 5 --duel-host 0 --name Alice "${common[@]}" \
    > "$work/host.txt" 2> "$work/host.err" &
hpid=$!
await '^listening ' "$work/host.txt"
port=$(sed -n 's/^listening //p' "$work/host.txt")
hwait=$(window_of "$hpid" 'Please, wait') || fail "no wait dialog at the host"
shot e2e_duel_host_waiting.png

"$exe" --data-dir "$work/guest" --duel-guest "127.0.0.1:$port" --name Bob "${common[@]}" \
    > "$work/guest.txt" 2> "$work/guest.err" &
gpid=$!
await '^paired Alice$' "$work/guest.txt"
hwin=$(window_of "$hpid" '^Zorvan-Duo') || fail "no host window"
gwin=$(window_of "$gpid" '^Zorvan-Duo') || fail "no guest window"
xdotool windowmove --sync "$gwin" 800 0
shot e2e_duel_paired.png

# The host starts the match with OK in its wait dialog.
xdotool windowfocus --sync "$hwait" key Return
await '^paired Bob$' "$work/host.txt"
await '^deal 1$' "$work/guest.txt"
shot e2e_duel_deal1.png

# A chat line from the host to the guest.
xdotool mousemove 640 168 click 1 type 'hello'
xdotool key Return
await '^chat hello$' "$work/guest.txt"

# Both players click through the first deal: the main button and every card position.
clicks() { # $1: the window's left edge
    local x=$1
    # (A press and a release rather than "click", which waits 100 ms after each.)
    local args=(mousemove $((x + 655)) 325 mousedown 1 mouseup 1)
    for dx in $(seq 8 24 496); do args+=(mousemove $((x + 125 + dx)) 440 mousedown 1 mouseup 1); done
    xdotool "${args[@]}"
}
rounds=0
while ! grep -q '^deal 2$' "$work/guest.txt"; do
    kill -0 "$hpid" 2>/dev/null || fail "the host ended during the deal"
    kill -0 "$gpid" 2>/dev/null || fail "the guest ended during the deal"
    ((rounds < 1000)) || fail "the first deal did not end"
    clicks 0
    clicks 800
    rounds=$((rounds + 1))
done
shot e2e_duel_deal2.png
grep -q '^deal 2$' "$work/host.txt" || fail "the host is not in the second deal"

# The guest's program ends mid-deal: the host tells it once and goes back to its menu.
kill "$gpid"
wait "$gpid" || true
gpid=
await '^message Client has interrupted game! Press OK for exit to the main menu...$' "$work/host.txt"
box=$(wait_for -p "$hpid" 30 window_named . "$hpid" "$hwin") || fail "no message box at the host"
shot e2e_duel_interrupted.png
xdotool windowfocus --sync "$box" key Return
back_in_menu() { awk '/^message /{m=1} m && /^menu:/{f=1} END{exit !f}' "$work/host.txt"; }
wait_for -p "$hpid" 30 back_in_menu || fail "the host did not go back to its menu"
[ "$(grep -c '^message ' "$work/host.txt")" = 1 ] || fail "more than one message at the host"
kill -0 "$hpid" 2>/dev/null || fail "the host ended"
echo "duel: first deal played in $rounds rounds of clicks, interruption shown once"
