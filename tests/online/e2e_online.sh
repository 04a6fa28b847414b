# Shared by the online end-to-end scripts (sourced); the caller provides $work and fail.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_wait.sh"

# The HTTP port the club server printed into FILE; fails while there is none.
printed_port() { sed -n 's/^http \([0-9]*\)$/\1/p' "$1" 2>/dev/null | head -n 1 | grep .; }

# Starts the club server $server on a fresh database $db with free ports and the options given;
# sets $spid, $port (the HTTP port it printed), $origin and $base (the port of table 0). Its
# errors go to $work/server.err.
start_server() {
    "$server" --db "$db" --http-port 0 --table-base-port 0 "$@" >"$work/server.out" 2>"$work/server.err" &
    spid=$!
    port=$(wait_for -p "$spid" 60 printed_port "$work/server.out") ||
        fail "the club server printed no port"
    base=$(wait_for -p "$spid" 10 printed_base "$work/server.out") ||
        fail "the club server printed no table ports"
    origin="http://127.0.0.1:$port"
}
printed_base() { sed -n 's/^tables \([0-9]*\)$/\1/p' "$1" 2>/dev/null | head -n 1 | grep .; }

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

# Registers Gamer7 at the club $origin and leaves the login the game remembers for it in
# $work/family, the parent of the game's data folder; $tool ciphers the password.
remember_login() {
    local reply
    reply=$(curl -s -A GrumTolaxVine --data "nick=Gamer7&pw=secret7&city=Omsk&country1=Russia&country2=1-001&sex=M&email=g7@mail.ru&dater=01.01.2020&R01=a&R02=b&R03=c&R04=0&R05=0&R06=0" \
        "$origin/accounts.php")
    [ "$reply" = "ok" ] || fail "registration answered '$reply'"
    printf 'Vel User File\r\nGamer7\r\n%s\r\n' "$("$tool" cipher enc 30517 secret7)" >"$work/family/VelUser.vel"
}

# The menu's account lamp is yellow once the remembered login has logged in.
lamp_yellow() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    local r g b
    read -r r g b <<<"$(pixel $((X + (760 - 17) * WIDTH / 760)) $((Y + (164 + 12) * WIDTH / 760)))"
    ((${r:-0} > 200 && ${g:-0} > 170 && ${b:-255} < 120))
}

# A point of the window at its base size (760 wide), wherever the scale factor puts it.
at() { echo $((X + $1 * WIDTH / 760)) $((Y + $2 * WIDTH / 760)); }

# The game, logged in through its remembered login (Gamer7), takes seat 1 of table $1 in the
# tournament window and the table bot Botty9 (thinking $2 ms) seat 2; returns once the first deal
# has come with both names and the tournament window has closed. The game's output goes to
# $work/game.out, the bot's to $work/bot.out; the rest of the arguments go to the game. Sets
# $gpid, $bpid, $wid and the window's geometry.
seat_against_bot() {
    local table=$1 think=$2 sx sy
    shift 2
    remember_login
    launch_game "$work/game.out" --data-dir "$data" --club-server "$origin" --trace-table "$@"
    end_intro
    wait_for -p "$gpid" 60 lamp_yellow || fail "the remembered login did not log in"
    # The tournament picture on the menu's left side opens the window with its seat buttons.
    xdotool mousemove $(at 29 188) click 1
    wait_for -p "$gpid" 60 has_line "$work/game.out" "^tour-control Seat${table}_1 " ||
        fail "the tournament window did not show its seats"
    read -r _ _ sx sy _ < <(grep "^tour-control Seat${table}_1 " "$work/game.out" | tail -n 1)
    [ -n "$shots" ] && import -window root "$shots/$(basename "$0" .sh)_tour.png"
    # The window names points as the program counts them; a whole scale factor multiplies them.
    sx=$((sx * ${QT_SCALE_FACTOR:-1})) sy=$((sy * ${QT_SCALE_FACTOR:-1}))
    "$tool" tablebot --club "$origin" --nick Botty9 --password secret9 --register --table "$table" \
        --seat 2 --think-ms "$think" >"$work/bot.out" 2>&1 &
    bpid=$!
    xdotool mousemove "$sx" "$sy" click 1
    wait_for -p "$gpid" 60 has_line "$work/game.out" '^table deal 1 Gamer7 Botty9$' ||
        fail "the first deal did not come with both names"
    wait_for -p "$gpid" 30 no_window 'World Online Tournament' "$gpid" ||
        fail "the tournament window stayed open over the deal"
    eval "$(xdotool getwindowgeometry --shell "$wid")"
}
