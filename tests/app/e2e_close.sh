#!/usr/bin/env bash
# The window's close button during a match under a virtual X server: the program asks whether
# to leave; "No" keeps the window and the match (the member stays in the club), "Yes" leaves
# the match as an early leave does (the member is gone) and ends the program.
#   tests/under_xvfb.sh e2e_close.sh PATH/TO/zorvan-duo PATH/TO/zorvan-tool PATH/TO/close_window
set -euo pipefail
exe=$1
tool=$2
close_window=$3

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
in_club() { "$tool" club show "$data/Zorvan2.clb" | grep -q '^member 1: name="Bob'; }
# The first visible window titled exactly "Zorvan-Duo" other than the main one: the question.
question() {
    box=$(wait_for -p "$pid" 30 window_named '^Zorvan-Duo$' "$pid" "$wid") ||
        fail "no question after the close button"
}

"$tool" club new "$data/Zorvan2.clb" >/dev/null
"$tool" club new "$data/Zorvan2.net" >/dev/null
"$tool" club add "$data/Zorvan2.clb" Bob pw
in_club || fail "Bob was not added"

"$exe" --data-dir "$data" --no-flights --no-pauses --seed 5 --trace-menu >"$trace" 2>>"$errors" &
pid=$!
await_window
end_intro
grep -q '^menu:.*\[Bob' "$trace" || fail "the menu does not show Bob"
click 380 280 # his row
dlg=$(wait_for -p "$pid" 30 window_named '^Welcome!$' "$pid") || fail "no Welcome dialog"
xdotool windowfocus --sync "$dlg" 2>/dev/null || true
xdotool type pw
xdotool key Return
wait_for -p "$pid" 30 has_line "$trace" '^deal 1$' || fail "the match did not start"

# The close button, answered "No".
"$close_window" "$wid"
question
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key n
wait_for -p "$pid" 30 no_window '^Zorvan-Duo$' "$pid" "$wid" ||
    fail "the question stayed open on No"
kill -0 "$pid" 2>/dev/null || fail "the program ended although the question was answered No"
xdotool search --onlyvisible --name '^Zorvan-Duo' 2>/dev/null | grep -qx "$wid" ||
    fail "the window is gone although the question was answered No"
in_club || fail "Bob left the club although the question was answered No"
click 655 325 # the match goes on: "To Begin of Round" still answers

# The close button, answered "Yes".
"$close_window" "$wid"
question
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key y
wait_for 30 ended "$pid" || fail "the program did not end on Yes"
wait "$pid" && rc=0 || rc=$?
pid=
[ "$rc" = 0 ] || fail "the program ended with status $rc"
in_club && fail "Bob is still in the club after leaving early"
[ -s "$data/Zorvan2.ini" ] || fail "no settings file written at the end"
echo "the close question kept the match on No and left it on Yes"
