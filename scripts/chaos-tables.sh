#!/usr/bin/env bash
# Chaos run of the tables (by hand, as root; not part of ctest): two club servers on a throw-away
# PostgreSQL cluster host the ten tables, kept busy by twenty table bots, while a random server is
# killed with -9 and started again five times, PostgreSQL restarts once and ten table connections
# are cut (ss -K), spread over five minutes. Prints the matches started and recorded, the kills
# and cuts, the matches lost and how every bot ended; exits non-zero when a match was lost or a
# bot that played failed.
#   scripts/chaos-tables.sh [BUILD_DIR] [--seconds N] [--seed N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
    build=$1
    shift
fi
exec bash "$root/tests/server/postgres_cluster.sh" python3 "$root/scripts/chaos-tables.py" \
    "$build/server/zorvan-club-server" "$build/tools/zorvan-tool" "$@"
