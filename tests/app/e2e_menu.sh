#!/usr/bin/env bash
# The whole program under a virtual X server, driven by real mouse clicks and key presses in a
# fresh data folder: the intro ends on a click, the menu lists five free rows, a new player
# "Alice" plays a whole match against the computer and comes back to the menu as a club member
# with one game and her score, recorded in a valid history file; a restart still shows her, the
# history view lists her match without touching its file, and leaving her next match early takes
# her out of the club. Deals are recorded as GIF files all
# along: one file per deal, the deal left early included, each read back by ImageMagick.
#   tests/under_xvfb.sh e2e_menu.sh PATH/TO/zorvan-duo PATH/TO/zorvan-tool [SCREENSHOT_DIR]
set -euo pipefail
exe=$1
tool=$2
shots=${3:-}

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
menus() { grep -c '^menu:' "$trace" || true; }
last_menu() { grep '^menu:' "$trace" | tail -n 1; }

# Waits until the menu has been drawn more than $1 times and stands centred.
wait_menu() {
    wait_for -p "$pid" 30 lines_over "$trace" '^menu:' "$1" || fail "the menu did not show"
    wait_for 10 centred "$wid" || fail "the menu was not centred"
    geometry
}

# Starts the program and waits for its intro; a start that dies before its window shows is
# reported and tried once more.
start() {
    while :; do
        : >"$trace"
        "$exe" --data-dir "$data" --no-flights --no-pauses --seed "$1" --trace-menu >"$trace" 2>>"$errors" &
        pid=$!
        wid=$(wait_for -p "$pid" 30 window_named '^Zorvan-Duo' "$pid") && break
        kill -0 "$pid" 2>/dev/null && fail "no game window"
        wait "$pid" && rc=0 || rc=$?
        tail -n 40 "$errors" | sed 's/^/  stderr: /'
        restart_allowed "the program ended with status $rc before its window showed"
    done
    geometry
    wait_for -p "$pid" 30 intro_drawn "$wid" || fail "the intro was not drawn"
}

# Types into the Welcome dialog once it shows: name (empty keeps the box as it is), password,
# repeat.
welcome() {
    local dlg
    dlg=$(wait_for -p "$pid" 30 window_named '^Welcome!$' "$pid") || fail "no Welcome dialog"
    xdotool windowfocus --sync "$dlg" 2>/dev/null || true
    if [ -n "$1" ]; then
        xdotool key ctrl+a type "$1"
        xdotool key Tab
    fi
    xdotool type "$2"
    [ -n "$3" ] && xdotool key Tab type "$3"
    xdotool key Return
}

quit() {
    click 380 480 # "Exit"
    wait_for 30 ended "$pid" || fail "the program did not end on Exit"
    wait "$pid" && rc=0 || rc=$?
    [ "$rc" = 0 ] || fail "the program ended with status $rc on Exit"
    pid=
}

# Every frame on the 760 x 500 screen, shown 0.2 s, the last one 5 s.
check_gif() {
    local frames
    frames=$(identify -format '%W %H %T\n' "$1") || fail "$1 is not a readable GIF"
    [ "$(echo "$frames" | sort -u | grep -cv '^760 500 \(20\|500\)$')" = 0 ] || fail "$1: $frames"
    [ "$(echo "$frames" | tail -n 1)" = "760 500 500" ] || fail "$1 does not end with a 5 s frame"
    [ "$(echo "$frames" | wc -l)" -ge 2 ] || fail "$1 holds a single frame"
}
gifs() { find "$data/GIFGame" -name '*.gif' 2>/dev/null | wc -l; }
"$tool" settings new "$data/Zorvan2.ini" SaveGamesAsGif=1 GifFrameDelay=200

# Run 1: intro, a new player, a whole match.
start 20261212
[ "$WIDTH" = 760 ] && [ "$HEIGHT" = 500 ] || fail "intro window is ${WIDTH}x${HEIGHT}"
shot e2e_intro
click 380 250
wait_menu 0
shot e2e_menu_fresh
free=$(last_menu | grep -o '\[#' | wc -l)
[ "$free" = 5 ] || fail "a fresh club shows $free free rows, not 5"

click 380 440 # "New Player"
welcome Alice abc abc
wait_for -p "$pid" 30 has_line "$trace" '^deal 1$' || fail "the match did not start"

history="$data/History/Zorvan2_I0001.hst"
# Cards are clicked near the top of the hand: once the match is over the menu stands there,
# and that height meets only the free fifth member row, which does nothing.
cards=()
# (A press and a release rather than "click", which waits 100 ms after each.)
for dx in $(seq 8 24 496); do cards+=(mousemove $((X + 125 + dx)) $((Y + 405)) mousedown 1 mouseup 1); done
rounds=0
deadline=$((SECONDS + ${ZORVAN_E2E_MATCH_SECONDS:-240}))
while [ "$(menus)" -lt 2 ]; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended during the match"
    ((SECONDS < deadline)) || { shot e2e_timeout; fail "the match did not end in time after $rounds rounds"; }
    [ -n "$shots" ] && [ "$rounds" = 12 ] && shot e2e_table
    # "To Begin of Round" / "OK" / "Next Round", every card, "Exit to menu".
    xdotool mousemove $((X + 655)) $((Y + 325)) mousedown 1 mouseup 1 "${cards[@]}" \
        mousemove $((X + 655)) $((Y + 355)) mousedown 1 mouseup 1
    rounds=$((rounds + 1))
done
geometry
shot e2e_menu_after_match

[ -s "$history" ] || fail "no history file"
"$tool" history show "$history" >"$data/history.txt" || fail "the history file is not valid"
grep -q '^records=1$' "$data/history.txt" || fail "the history does not hold one record"
record=$(sed -n 3p "$data/history.txt")
IFS='|' read -r _ _ player games result _ type <<<"$record"
[ "$(echo "$player" | xargs)" = Alice ] || fail "history player is '$player'"
[ "$(echo "$games" | xargs)" = 1 ] && [ "$(echo "$type" | xargs)" = Local ] || fail "history record '$record'"
score=$(echo "$result" | xargs)
alice=$(last_menu | grep -o '\[Alice[^]]*\]' || true)
[[ "$alice" =~ ^\[Alice\ +1\ +$score\]$ ]] || fail "the menu shows '$alice', not Alice with 1 game and $score"
quit
[ -s "$data/Zorvan2.ini" ] || fail "no settings file written at the end"
deals=$(gifs)
[ "$deals" -ge 12 ] || fail "$deals GIF files for a whole match"
for f in "$data"/GIFGame/*.gif; do check_gif "$f"; done
[ -z "$(find "$data/GIFGame" -type f ! -name '*.gif')" ] || fail "left-over files in GIFGame"

# Run 2: a restart still shows her; leaving her next match early takes her out of the club.
start 7
click 380 250
wait_menu 0
last_menu | grep -q '\[Alice' || fail "Alice is gone after a restart"
# The history view lists the match and leaves its file as it was.
before=$(md5sum <"$history")
click 90 270 # "History"
view=$(wait_for -p "$pid" 30 window_named '^History of games$' "$pid") || fail "no history window"
wait_for 10 has_line "$trace" '^history:' || fail "the history view traced nothing"
grep -q '^history: \[File I0001 ' "$trace" || fail "the history view does not list the match's file"
grep '^history-row:' "$trace" | head -n 1 | grep -qF "[Alice] [1] [$score]" ||
    fail "the history view shows '$(grep '^history-row:' "$trace" | head -n 1)'"
shot e2e_history
xdotool windowfocus --sync "$view" 2>/dev/null || true
xdotool key Escape
wait_for -p "$pid" 30 no_window '^History of games$' "$pid" || fail "the history window did not close"
[ "$(md5sum <"$history")" = "$before" ] || fail "viewing the history changed its file"
click 380 280 # her row
welcome "" abc ""
wait_for -p "$pid" 30 has_line "$trace" '^deal 1$' || fail "her next match did not start"
# "To Begin of Round": the computer leads a card onto the table, and the recording has more than
# its first picture.
table=$(picture_of $((X + 250)) $((Y + 130)) 260 160)
click 655 325
wait_for -p "$pid" 30 picture_changed "$table" $((X + 250)) $((Y + 130)) 260 160 ||
    fail "no card came onto the table"
shot e2e_table_before_leaving
# Leave through the pop-up menu's "Exit to menu" and confirm with "Yes".
wait_for -p "$pid" 30 open_popup "$pid" "$wid" $((X + 740)) $((Y + 20)) || fail "no pop-up menu"
xdotool mousemove_relative 25 10 click 1
box=$(wait_for -p "$pid" 30 window_named '^Zorvan-Duo$' "$pid" "$wid") ||
    fail "the question about leaving did not show"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key y # "You want to leave in the main menu?"
wait_menu 1
last_menu | grep -q '\[Alice' && fail "Alice is still in the club after leaving early"
[ "$(gifs)" = $((deals + 1)) ] || fail "the deal left early gave no GIF file"
check_gif "$(ls -t "$data"/GIFGame/*.gif | head -n 1)"
free=$(last_menu | grep -o '\[#' | wc -l)
[ "$free" = 5 ] || fail "after leaving the club shows $free free rows, not 5"
quit
echo "match finished after $rounds rounds of clicks; Alice scored $score; $((deals + 1)) GIF files; the whole run took ${SECONDS}s"
