#!/usr/bin/env bash
# Load run of the club server on 127.0.0.1 with wrk (apt-get install wrk; not part of the tests):
# requests per second and latency percentiles of reads and of requests that carry a password.
# Usage: bash scripts/bench-club-server.sh [build folder] [seconds] [connections]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-10}
connections=${3:-50}
command -v wrk >/dev/null || { echo "wrk is not installed (apt-get install wrk)"; exit 1; }
work=$(mktemp -d)
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT

# The server logs a line per request: to a file, so the terminal is not what is measured.
"$build/server/zorvan-club-server" --db "$work/club.sqlite" --http-port 0 --table-base-port 0 \
    >"$work/ports" 2>"$work/server.log" &
server=$!
for _ in $(seq 50); do grep -q '^tables' "$work/ports" 2>/dev/null && break; sleep 0.1; done
port=$(awk '/^http/ {print $2}' "$work/ports")
url=http://127.0.0.1:$port/accounts.php
post() { curl -s -A GrumTolaxVine --data-binary "$1" "$url"; }
start=$(date +%s%N)
for i in $(seq 20); do
  post "nick=Bench$i&pw=secret$i&city=Omsk&country1=Russia&country2=1-001&sex=M&email=b$i@x.ru&dater=x" >/dev/null
done
echo "20 registrations at the production password cost: $((($(date +%s%N) - start) / 1000000)) ms"
# One rated match each (start, then a finish with a result of i), so that the top list is full.
for i in $(seq 12); do
  p="nick=Bench$i&pw=secret$i&crdzorvan2best=0&crdzorvan2ses=0&crdzorvan2R1=0&crdzorvan2R2=%23"
  post "$p&crdzorvan2kon=1&crdzorvan2rating=-199.95&crdzorvan2konl=0&crdzorvan2score=0" >/dev/null
  post "$p&crdzorvan2kon=1&crdzorvan2rating=$((i)).05&crdzorvan2konl=1&crdzorvan2score=$i" >/dev/null
done

# The body goes in through the environment; every reply must be a "$" record with status 200.
cat >"$work/post.lua" <<'LUA'
wrk.method = "POST"
wrk.body = os.getenv("BENCH_BODY")
wrk.headers["User-Agent"] = "GrumTolaxVine"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
local threads = {}
function setup(thread) table.insert(threads, thread) end
function init(args) wrong = 0 end
function response(status, headers, body)
  if status ~= 200 or string.sub(body, 1, 1) ~= "$" then wrong = wrong + 1 end
end
function done(summary, latency, requests)
  local total = 0
  for _, t in ipairs(threads) do total = total + t:get("wrong") end
  io.write(string.format("wrong replies: %d, errors: connect %d read %d write %d timeout %d\n", total,
    summary.errors.connect, summary.errors.read, summary.errors.write, summary.errors.timeout))
end
LUA

run() {
  echo "== $1 ($2)"
  BENCH_BODY=$2 wrk -t2 -c"$connections" -d"${seconds}s" --latency -s "$work/post.lua" "$url" |
    grep -E 'Requests/sec|99%|50%|wrong replies|Non-2xx|requests in'
}
run "count accounts" "label1=0"
run "account top list" "crdzorvan2kon=0"
run "read account (password)" "nick=Bench7&pw=secret7&label0=0"
run "read points (password)" "nick=Bench3&pw=secret3&labelvelread=0"
