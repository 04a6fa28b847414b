#!/usr/bin/env bash
# Two copies of the game in network mode, each with a data folder of its own, set up their duel
# the way a player does: the intro, the menu, the Welcome dialog typed into (name, password,
# role, address, port) and the host's OK in its wait dialog, all by real key presses and clicks.
# Round 1: the first deal is played by clicks and a chat line goes from guest to host; the guest
# asks to leave and, while that question is open, the host leaves. The guest's question stays
# the only box until it is answered "No"; then the interruption shows once and the guest is back
# in its menu, still a club member, while the host that quit is not. Round 2: they pair again on
# the same port and both leave at the same moment. Both programs end through their menus with
# status 0 and neither wrote a history record, as a duel left early is not recorded.
#   tests/under_xvfb.sh e2e_duel_welcome.sh PATH/TO/zorvan-duo PATH/TO/zorvan-tool [SCREENSHOT_DIR]
set -euo pipefail
exe=$1
tool=$2
shots=${3:-}

work=$(mktemp -d)
declare -A pid win left top
cleanup() {
    for side in host guest; do
        [ -n "${pid[$side]:-}" ] && kill "${pid[$side]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
# (On standard error: it may be called inside a command substitution.)
fail() {
    {
        echo "FAIL: $*"
        for side in host guest; do
            echo "--- $side"
            sed 's/^/  trace: /' "$work/$side.txt" 2>/dev/null || true
            tail -n 30 "$work/$side.err" 2>/dev/null | sed 's/^/  stderr: /' || true
        done
    } >&2
    shot failure
    exit 1
}
shot() { [ -n "$shots" ] && import -window root -crop "1600x600+0+0" "$shots/$1.png" || true; }
trace() { cat "$work/$1.txt"; }
count() { grep -c -- "$2" "$work/$1.txt" || true; }
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_wait.sh"
# Waits for a line matching $2 in the trace of side $1.
await() { wait_for -p "${pid[$1]}" 60 has_line "$work/$1.txt" "$2" || fail "no \"$2\" at the $1"; }
# Waits until the trace of side $1 holds more than $3 lines matching $2.
await_more() {
    wait_for -p "${pid[$1]}" 60 lines_over "$work/$1.txt" "$2" "$3" || fail "no new \"$2\" at the $1"
}
# Waits until side $1 has drawn its menu more than $2 times.
await_menu() {
    wait_for -p "${pid[$1]}" 30 lines_over "$work/$1.txt" '^menu:' "$2" ||
        fail "the menu of the $1 did not show"
}
last_menu() { grep '^menu:' "$work/$1.txt" | tail -n 1; }
# The visible windows of side $1 named by the pattern $2, the main window left out.
others() {
    xdotool search --all --onlyvisible --pid "${pid[$1]}" --name "$2" 2>/dev/null |
        grep -vx "${win[$1]}" || true
}
# Waits for the one window of side $1 named by $2 and prints it.
await_window() {
    wait_for -p "${pid[$1]}" 30 window_named "$2" "${pid[$1]}" "${win[$1]}" ||
        fail "no window \"$2\" at the $1"
}
click() { xdotool mousemove $((left[$1] + $2)) $((top[$1] + $3)) click "${4:-1}"; }
# Keys typed into the window $1: each further argument is one xdotool command ("type abc",
# "key Tab"), run on its own as a focus change by Tab is lost within one chained command.
keys() {
    local w=$1 step
    shift
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    for step in "$@"; do
        # shellcheck disable=SC2086 # the command's words
        xdotool $step
    done
}
# A TCP port of 127.0.0.1 nobody listens on.
free_port() {
    local p
    for _ in $(seq 1 50); do
        p=$((20000 + RANDOM % 40000))
        (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return 0; }
    done
    return 1
}

# Side $1 starts with seed $2, ends its intro with a click and stands at x = $3 on the screen.
start() {
    local side=$1 w=
    "$exe" --data-dir "$work/$side" --no-flights --no-pauses --seed "$2" --trace-menu --trace-duel \
        >"$work/$side.txt" 2>"$work/$side.err" &
    pid[$side]=$!
    w=$(wait_for -p "${pid[$side]}" 30 window_named '^Zorvan-Duo' "${pid[$side]}") ||
        fail "no window at the $side"
    win[$side]=$w
    wait_for -p "${pid[$side]}" 30 intro_drawn "$w" || fail "the intro of the $side was not drawn"
    eval "$(xdotool getwindowgeometry --shell "$w")"
    xdotool mousemove $((X + 380)) $((Y + 250)) click 1
    await_menu "$side" 0
    # The menu is centred on the screen just after it is drawn; moved before that, it would be
    # centred again.
    wait_for 10 centred "$w" || fail "the menu of the $side was not centred"
    xdotool windowmove --sync "$w" "$3" 0
    eval "$(xdotool getwindowgeometry --shell "$w")"
    left[$side]=$X
    top[$side]=$Y
}

# Side $1 opens the Welcome dialog from the menu (the first member's row, or "new" for "New
# Player") and confirms it after the keys $3... (as for keys) typed from its first field.
welcome() {
    local side=$1 dlg
    [ "$2" = new ] && click "$side" 380 440 || click "$side" 380 280
    shift 2
    dlg=$(await_window "$side" '^Welcome!$')
    keys "$dlg" "$@" "key Return"
}

# Side $1 asks to leave through its pop-up menu; prints the question's window.
ask_leave() {
    wait_for -p "${pid[$1]}" 30 open_popup "${pid[$1]}" "${win[$1]}" $((left[$1] + 740)) \
        $((top[$1] + 20)) || fail "no pop-up menu at the $1"
    xdotool mousemove_relative 25 10 click 1
    await_window "$1" '^Zorvan-Duo'
}

# Both start in network mode; each is a member of its own network club.
for side in host guest; do
    mkdir -p "$work/$side"
    "$tool" settings new "$work/$side/Zorvan2.ini" MultiplayerMode=1 >/dev/null
    "$tool" club new "$work/$side/Zorvan2.net" >/dev/null
done
"$tool" club add "$work/host/Zorvan2.net" Alice abc >/dev/null
"$tool" club add "$work/guest/Zorvan2.net" Bob xyz >/dev/null
port=$(free_port) || fail "no free port"

start host 11 0
start guest 12 800

# Round 1: both come as members; the host listens, the guest types the host's address.
welcome host member "type abc" "key Tab" "key Tab" "key ctrl+a" "type $port"
hwait=$(await_window host '^Please, wait')
shot e2e_welcome_host_waiting
welcome guest member "type xyz" "key Tab" "key Down" "key Tab" "key ctrl+a" "type 127.0.0.1" \
    "key Tab" "key ctrl+a" "type $port"
await guest '^paired Alice$'
shot e2e_welcome_paired
keys "$hwait" "key Return"
await host '^paired Bob$'
await host '^deal 1$'
await guest '^deal 1$'

# A chat line from the guest to the host.
click guest 640 168
xdotool type 'hi host'
xdotool key Return
await host '^chat hi host$'

# Both click through the first deal: the main button and every card position.
play() {
    # (A press and a release rather than "click", which waits 100 ms after each.)
    local args=(mousemove $((left[$1] + 655)) $((top[$1] + 325)) mousedown 1 mouseup 1)
    for dx in $(seq 8 24 496); do
        args+=(mousemove $((left[$1] + 125 + dx)) $((top[$1] + 440)) mousedown 1 mouseup 1)
    done
    xdotool "${args[@]}"
}
rounds=0
while ! grep -q '^deal 2$' "$work/guest.txt"; do
    for side in host guest; do
        kill -0 "${pid[$side]}" 2>/dev/null || fail "the $side ended during the first deal"
        play "$side"
    done
    rounds=$((rounds + 1))
    ((rounds < 1000)) || fail "the first deal did not end"
done
await host '^deal 2$'
shot e2e_welcome_deal2

# The guest is asked whether to leave; meanwhile the host leaves.
gq=$(ask_leave guest)
hq=$(ask_leave host)
menus=$(count host '^menu:')
keys "$hq" "key y"
await_menu host "$menus"
await guest '^peer lost$' # the guest has learnt that the host left
shot e2e_welcome_question_open
[ "$(count guest '^message ')" = 0 ] || fail "the guest showed the interruption over its question"
[ "$(others guest .)" = "$gq" ] || fail "the guest shows more than its question"

# "No": the match cannot go on, so the interruption shows once and leads to the menu.
menus=$(count guest '^menu:')
keys "$gq" "key n"
await guest '^message Server has interrupted game! Press OK for exit to the main menu...$'
box=$(wait_for -p "${pid[guest]}" 30 window_named . "${pid[guest]}" "${win[guest]}" "$gq") ||
    fail "no interruption box at the guest"
keys "$box" "key Return"
await_menu guest "$menus"
[ "$(count guest '^message ')" = 1 ] || fail "the guest showed the interruption more than once"
[ "$(count host '^message ')" = 0 ] || fail "the host that left was told of an interruption"
last_menu guest | grep -q '\[Bob ' || fail "the interrupted guest lost his club row"
last_menu host | grep -q '\[Alice' && fail "the host that quit is still in its club"

# Round 2: a new host player on the same port, the guest as a member again; both leave at once.
welcome host new "key ctrl+a" "type Alice" "key Tab" "type abc" "key Tab" "type abc" "key Tab" \
    "key Tab" "key ctrl+a" "type $port"
hwait=$(await_window host '^Please, wait')
welcome guest member "type xyz" "key Tab" "key Down" "key Tab" "key ctrl+a" "type 127.0.0.1" \
    "key Tab" "key ctrl+a" "type $port"
await_more guest '^paired Alice$' 1
keys "$hwait" "key Return"
await_more host '^deal 1$' 1
await_more guest '^deal 1$' 1
hmenus=$(count host '^menu:')
gmenus=$(count guest '^menu:')
gq=$(ask_leave guest)
hq=$(ask_leave host)
xdotool windowfocus --sync "$hq" key y windowfocus --sync "$gq" key y
await_menu host "$hmenus"
await_menu guest "$gmenus"
[ -z "$(others host .)$(others guest .)" ] || fail "a box is left open after both left"
last_menu guest | grep -q '\[Bob' && fail "the guest that quit is still in his club"

# Both end through "Exit" in their menus (a box left open would hold the program).
for side in host guest; do
    click "$side" 380 480
done
for side in host guest; do
    wait_for 30 ended "${pid[$side]}" || fail "the $side did not end on Exit"
    wait "${pid[$side]}" && rc=0 || rc=$?
    pid[$side]=
    [ "$rc" = 0 ] || fail "the $side ended with status $rc"
    [ -z "$(find "$work/$side" -name '*.hst')" ] || fail "the $side recorded a duel left early"
    "$tool" club show "$work/$side/Zorvan2.net" | grep -q '^check=ok$' ||
        fail "the $side's network club file does not pass its check"
done
# Their whole traces: nobody was told of an interruption after leaving.
[ "$(count guest '^message ')" = 1 ] || fail "the guest was told of the interruption after leaving"
[ "$(count host '^message ')" = 0 ] || fail "the host was told of an interruption after leaving"
echo "duel through the Welcome dialogs: first deal in $rounds rounds of clicks, ${SECONDS}s in all"
