#!/usr/bin/env bash
# Two zorvan-tool duel processes on 127.0.0.1 play whole matches in the four rule sets and end
# with the same scores seen from opposite seats; a guest killed mid-match leaves its host with
# the interruption message.
set -eu
tool=$1
source "$(dirname "$0")/../e2e_wait.sh"
dir=$(mktemp -d)
pids=""
trap 'for p in $pids; do kill "$p" 2>/dev/null || true; done; rm -rf "$dir"' EXIT

# Starts a host with the given options on a free port and prints that port.
start_host() {
    : > "$dir/host.txt"
    rm -f "$dir/guest.txt"
    "$tool" duel --host 0 --name Hostess --no-pauses "$@" > "$dir/host.txt" &
    host=$!
    pids="$pids $host"
    port=$(wait_for -p "$host" 60 listening) || { echo "the host never listened"; exit 1; }
}
listening() { sed -n 's/^listening //p' "$dir/host.txt" | grep .; }

for rules in "" "--all" "--ordered" "--ordered --long"; do
    # shellcheck disable=SC2086
    start_host --seed 7 --say "gl hf" $rules
    "$tool" duel --guest "127.0.0.1:$port" --name Guest --no-pauses > "$dir/guest.txt" &
    guest=$!
    pids="$pids $guest"
    wait "$host" || { echo "host failed ($rules)"; cat "$dir/host.txt"; exit 1; }
    wait "$guest" || { echo "guest failed ($rules)"; cat "$dir/guest.txt"; exit 1; }
    grep -qx 'paired Guest' "$dir/host.txt"
    grep -qx 'paired Hostess' "$dir/guest.txt"
    grep -qx 'chat gl hf' "$dir/guest.txt"
    h=$(grep '^match ' "$dir/host.txt")
    g=$(grep '^match ' "$dir/guest.txt")
    h1=${h#match score1=}; h1=${h1% score2=*}; h2=${h##*score2=}
    g1=${g#match score1=}; g1=${g1% score2=*}; g2=${g##*score2=}
    [ "$h1" = "$g2" ] && [ "$h2" = "$g1" ] || { echo "scores differ ($rules): $h / $g"; exit 1; }
    [ "$(grep -c '^deal ' "$dir/host.txt")" = "$(grep -c '^deal ' "$dir/guest.txt")" ]
    if grep -q '^message' "$dir/host.txt" "$dir/guest.txt"; then echo "a box ($rules)"; exit 1; fi
done

# The guest disappears in the second deal: the host tells it once and stops with code 3.
start_host --seed 3 --ordered
"$tool" duel --guest "127.0.0.1:$port" --name Guest > "$dir/guest.txt" &
guest=$!
pids="$pids $guest"
wait_for -p "$guest" 60 grep -qx 'deal 2' "$dir/guest.txt" || { echo "no second deal"; exit 1; }
kill -9 "$guest"
code=0
wait "$host" || code=$?
[ "$code" = 3 ] || { echo "host ended with $code"; cat "$dir/host.txt"; exit 1; }
[ "$(grep -c '^message Client has interrupted game! Press OK for exit to the main menu...$' \
    "$dir/host.txt")" = 1 ]
if grep -q '^match ' "$dir/host.txt"; then echo "an interrupted match was recorded"; exit 1; fi

echo ok
