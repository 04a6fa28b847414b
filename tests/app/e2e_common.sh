# Shared by the app's end-to-end scripts (sourced): a fresh data folder, the program's trace and
# standard error in temporary files removed at exit, a failure that shows both, and clicks at
# window-relative points of the window $wid.
data=$(mktemp -d)
trace=$(mktemp)
errors=$(mktemp)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$data" "$trace" "$errors"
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
    wid=
    for _ in $(seq 1 100); do
        wid=$(xdotool search --onlyvisible --name '^Zorvan-Duo' 2>/dev/null | head -n 1 || true)
        [ -n "$wid" ] && break
        kill -0 "$pid" 2>/dev/null || fail "the program ended before its window showed"
        sleep 0.1
    done
    [ -n "$wid" ] || fail "no game window"
    geometry
}
