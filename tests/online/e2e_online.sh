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

# Waits for the window of the game $gpid and sets $wid; fails when the game ended first.
await_window() {
    wid=
    for _ in $(seq 1 150); do
        wid=$(xdotool search --onlyvisible --name '^Zorvan-Duo' 2>/dev/null | head -n 1 || true)
        [ -n "$wid" ] && return 0
        kill -0 "$gpid" 2>/dev/null || return 1
        sleep 0.1
    done
    fail "no game window"
}
