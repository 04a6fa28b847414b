#!/usr/bin/env bash
# Idle CPU of the program's menu: the share of one core the process uses while the menu stands
# still (flames, animations and clocks running, nothing touched), read from /proc over a while,
# and how often its threads woke up (each wake-up costs most on an otherwise quiet machine).
# Needs an X display (run it under xvfb-run) and xdotool; not part of the tests.
#   xvfb-run -a -s "-screen 0 1600x1200x24" scripts/idle-cpu.sh build/app/zorvan-duo \
#       build/tools/zorvan-tool [WINDOW_MODE] [SECONDS]
set -euo pipefail
exe=$1
tool=$2
mode=${3:-1}
seconds=${4:-60}
data=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$data"' EXIT
"$tool" club new "$data/Zorvan2.clb" >/dev/null
"$tool" club new "$data/Zorvan2.net" >/dev/null
"$tool" settings new "$data/Zorvan2.ini" WindowMode="$mode" >/dev/null
"$exe" --data-dir "$data" --no-pauses >/dev/null 2>&1 &
pid=$!
wid=
for _ in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --name '^Zorvan-Duo' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
done
[ -n "$wid" ] || { echo "no game window"; exit 1; }
sleep 2
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + 380)) $((Y + 250)) click 1 # the intro ends on a click
sleep 3
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove 0 0 # no hover effects while measuring
sleep 5
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
wakeups() { cat /proc/"$pid"/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }
t0=$(ticks)
w0=$(wakeups)
s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks)
w1=$(wakeups)
s1=$(date +%s.%N)
awk -v t="$((t1 - t0))" -v hz="$(getconf CLK_TCK)" -v s0="$s0" -v s1="$s1" -v w="$((w1 - w0))" \
    -v what="menu ${WIDTH}x${HEIGHT} (window mode $mode)" -v secs="$seconds" \
    'BEGIN { printf "%s: %.2f %% of a core over %s s, %.0f wake-ups a second\n", what,
             100 * t / hz / (s1 - s0), secs, w / (s1 - s0) }'
