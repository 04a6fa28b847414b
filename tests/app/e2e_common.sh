# Shared by the app's end-to-end scripts (sourced): a fresh data folder under a parent of its own
# (the remembered login and the chat state live in the parent), the program's trace and standard
# error in temporary files removed at exit, a failure that shows both, and clicks at
# window-relative points of the window $wid.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_wait.sh"
work=$(mktemp -d)
data=$work/game
mkdir "$data"
trace=$work/trace.txt
errors=$work/errors.txt
: >"$trace"
: >"$errors"
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -s "$trace" ] && sed 's/^/  trace: /' "$trace"
    [ -s "$errors" ] && tail -n 40 "$errors" | sed 's/^/  stderr: /'
    exit 1
}
geometry() { eval "$(xdotool getwindowgeometry --shell "$wid")"; }
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click "${3:-1}"; }
# A picture of the window as $shots/NAME.png, when the script was given a folder for them.
shot() { [ -n "${shots:-}" ] && import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" "$shots/$1.png" || true; }
# Waits for the window of the program started as $pid and takes its id and geometry.
await_window() {
    wid=$(wait_for -p "$pid" 30 window_named '^Zorvan-Duo' "$pid") ||
        fail "no game window (the program $(kill -0 "$pid" 2>/dev/null && echo runs || echo ended))"
    geometry
}
# Ends the intro with a click once it is drawn and waits for the menu, centred on the screen.
end_intro() {
    wait_for -p "$pid" 30 intro_drawn "$wid" || fail "the intro was not drawn"
    click 380 250
    wait_for -p "$pid" 30 has_line "$trace" '^menu:' || fail "the menu did not show after the intro"
    wait_for 10 centred "$wid" || fail "the menu was not centred"
    geometry
}
