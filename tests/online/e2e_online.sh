# Shared by the online end-to-end scripts (sourced); the caller provides $work and fail.

# Starts the club server $server on a fresh database $db with free ports; sets $spid and $port
# (the HTTP port it printed).
start_server() {
    "$server" --db "$db" --http-port 0 --table-base-port 0 >"$work/server.out" 2>&1 &
    spid=$!
    port=
    for _ in $(seq 1 100); do
        port=$(sed -n 's/^http \([0-9]*\)$/\1/p' "$work/server.out" | head -n 1)
        [ -n "$port" ] && break
        sleep 0.1
    done
    [ -n "$port" ] || fail "the club server printed no port"
}

# Starts the game with the arguments given, its output in $1, and waits for its window; sets
# $gpid and $wid. A start that dies before its window shows (a loaded virtual display may
# refuse a new client) is tried again, up to three times in all.
launch_game() {
    local log=$1 attempt
    shift
    for attempt in 1 2 3; do
        "$game" "$@" >"$log" 2>&1 &
        gpid=$!
        wid=
        for _ in $(seq 1 150); do
            wid=$(xdotool search --onlyvisible --name '^Zorvan-Duo' 2>/dev/null | head -n 1 || true)
            [ -n "$wid" ] && return 0
            kill -0 "$gpid" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$gpid" 2>/dev/null && fail "no game window"
        echo "WARNING: the game ended before its window showed; starting again"
        tail -n 5 "$log" | sed 's/^/  game: /'
    done
    fail "the game ended three times before its window showed"
}
