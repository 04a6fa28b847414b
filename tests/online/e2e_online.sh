# Shared by the online end-to-end scripts (sourced); the caller provides $work and fail.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_wait.sh"

# The HTTP port the club server printed into FILE; fails while there is none.
printed_port() { sed -n 's/^http \([0-9]*\)$/\1/p' "$1" 2>/dev/null | head -n 1 | grep .; }

# Starts the club server $server on a fresh database $db with free ports; sets $spid and $port
# (the HTTP port it printed).
start_server() {
    "$server" --db "$db" --http-port 0 --table-base-port 0 >"$work/server.out" 2>&1 &
    spid=$!
    port=$(wait_for -p "$spid" 60 printed_port "$work/server.out") ||
        fail "the club server printed no port"
}

# Starts the game with the arguments given, its output in $1, and waits for its window; sets
# $gpid and $wid. A start that dies before its window shows is told and tried once more.
launch_game() {
    local log=$1
    shift
    while :; do
        "$game" "$@" >"$log" 2>&1 &
        gpid=$!
        wid=$(wait_for -p "$gpid" 30 window_named '^Zorvan-Duo' "$gpid") && return 0
        kill -0 "$gpid" 2>/dev/null && fail "no game window"
        tail -n 5 "$log" | sed 's/^/  game: /'
        restart_allowed "the game ended before its window showed"
    done
}

# Ends the intro of the game $gpid with a click once it is drawn; sets X, Y, WIDTH, HEIGHT.
end_intro() {
    wait_for -p "$gpid" 30 intro_drawn "$wid" || fail "the intro was not drawn"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xdotool mousemove $((X + 380)) $((Y + 250)) click 1
}
