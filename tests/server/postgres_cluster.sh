#!/usr/bin/env bash
# Runs a command against a throw-away PostgreSQL cluster of its own, made in a temporary folder
# and removed afterwards; ZORVAN_TEST_PG="HOST PORT USER" tells the command where it listens,
# ZORVAN_TEST_PG_BIN where psql and pg_dump are, ZORVAN_TEST_PG_DATA the cluster's folder and
# ZORVAN_TEST_PG_AS the command prefix that runs pg_ctl as the cluster's owner (empty unless root).
#   postgres_cluster.sh COMMAND [ARGS...]
# Exits 77 (ctest's "skipped") with the reason only when PostgreSQL cannot be started here.
set -euo pipefail
skip() {
    echo "SKIP: $*"
    exit 77
}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
[ -n "$bin" ] && [ -x "$bin/initdb" ] || skip "PostgreSQL is not installed (scripts/install-deps.sh installs it)"
[ -n "$(find /usr/lib -path '*/qt6/plugins/sqldrivers/libqsqlpsql.so' 2>/dev/null | head -n 1)" ] ||
    skip "Qt's PostgreSQL driver is not installed (libqt6sql6-psql)"

folder=$(mktemp -d /tmp/zorvan-pg.XXXXXX)
as=()
if [ "$(id -u)" -eq 0 ]; then
    # initdb refuses root: the cluster belongs to the postgres system user.
    id postgres >/dev/null 2>&1 || { rm -rf "$folder"; skip "running as root and there is no postgres user"; }
    chown postgres "$folder"
    as=(runuser -u postgres --)
fi
cleanup() {
    "${as[@]}" "$bin/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$folder"
}
trap cleanup EXIT
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"${as[@]}" "$bin/initdb" -D "$folder/data" -A trust -U zorvan -E UTF8 >"$folder/initdb.log" 2>&1 ||
    { cat "$folder/initdb.log"; skip "initdb failed"; }
"${as[@]}" "$bin/pg_ctl" -D "$folder/data" -l "$folder/data/server.log" -w -t 60 \
    -o "-k $folder -p $port -h 127.0.0.1" start >/dev/null ||
    { cat "$folder/data/server.log"; skip "the PostgreSQL cluster did not start"; }
export ZORVAN_TEST_PG="127.0.0.1 $port zorvan" ZORVAN_TEST_PG_BIN="$bin" ZORVAN_TEST_PG_DATA="$folder/data"
export ZORVAN_TEST_PG_AS="${as[*]}"
"$@"
