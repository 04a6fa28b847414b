#!/usr/bin/env python3
"""The chaos run behind chaos-tables.sh; runs under tests/server/postgres_cluster.sh."""
import argparse
import os
import random
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "tests", "server"), os.path.join(HERE, "..", "tests", "online")]
import club_server_test as cst  # noqa: E402  (takes the server's path from the arguments)
from club_server_test import Club  # noqa: E402
from database_faults_test import pg_ctl, pg_start  # noqa: E402
from table_bots import Bot  # noqa: E402

TOOL = sys.argv.pop(1)
OPTIONS = ("--rejoin-seconds", "45", "--move-seconds", "20", "--ping-seconds", "2")
TABLES = range(1, 11)


class Chaos:
    def __init__(self, seconds, seed):
        self.seconds = seconds
        self.random = random.Random(seed)
        self.servers = [Club(*OPTIONS)]
        self.servers.append(Club(*OPTIONS, database_of=self.servers[0]))
        self.ports = [(s.port, s.table_base) for s in self.servers]
        self.bots = []  # (table, seat, bot)
        self.playing = {}  # table -> its two bots
        self.kills = self.cuts = self.pg_restarts = 0
        for table in TABLES:
            for seat in (1, 2):
                status, reply = self.servers[seat - 1].register(self.nick(table, seat), pw="secret" + self.nick(table, seat))
                assert (status, reply) == (200, b"ok"), (status, reply)

    @staticmethod
    def nick(table, seat):
        return "Ch%d%s" % (table, "ab"[seat - 1])  # "secret" + nick is a password of 12 at most

    def db(self, sql):
        return self.servers[0].query(sql)

    def fill(self):
        """A new pair at every table whose last pair is done."""
        for table in TABLES:
            pair = self.playing.get(table)
            if pair and any(bot.process.poll() is None for bot in pair):
                continue
            # Each seat through another server's web services: a killed one is back within a second.
            pair = [Bot(TOOL, "http://127.0.0.1:%d" % self.ports[seat - 1][0], self.nick(table, seat), seat,
                        table, register=False, think_ms=15) for seat in (1, 2)]
            self.playing[table] = pair
            self.bots += [(table, seat, bot) for seat, bot in zip((1, 2), pair)]

    def kill(self):
        i = self.random.randrange(2)
        server = self.servers[i]
        server.process.kill()
        server.process.wait()
        server.process.stdout.close()
        self.kills += 1
        time.sleep(0.5)
        port, base = self.ports[i]
        server.start(*OPTIONS, "--http-port", str(port), "--table-base-port", str(base))
        print("%5.0f s  killed and started again server %s" % (self.now(), "AB"[i]), flush=True)

    def cut(self):
        """Cuts the connections of a table that is being played, wherever it is hosted."""
        rows = self.db("SELECT l.port FROM table_leases l JOIN table_runs r ON r.table_no = l.table_no "
                       "WHERE r.ended = 0")
        if not rows:
            rows = self.db("SELECT port FROM table_leases")
        port = self.random.choice(rows)[0]
        subprocess.run(["ss", "-K", "dst", "127.0.0.1", "dport", "=", ":%d" % port], capture_output=True, check=True)
        self.cuts += 1
        print("%5.0f s  cut the connections to table port %d" % (self.now(), port), flush=True)

    def restart_postgres(self):
        pg_ctl("stop", "-m", "fast")
        pg_start()
        self.pg_restarts += 1
        print("%5.0f s  restarted PostgreSQL" % self.now(), flush=True)

    def now(self):
        return time.monotonic() - self.began

    def run(self):
        events = ["kill"] * 5 + ["postgres"] + ["cut"] * 10
        self.random.shuffle(events)
        # Spread over the run, none in its first and last twentieth.
        times = sorted(self.random.uniform(self.seconds * 0.05, self.seconds * 0.95) for _ in events)
        self.began = time.monotonic()
        plan = list(zip(times, events))
        while self.now() < self.seconds:
            self.fill()
            while plan and plan[0][0] <= self.now():
                {"kill": self.kill, "postgres": self.restart_postgres, "cut": self.cut}[plan.pop(0)[1]]()
            time.sleep(0.2)
        print("%5.0f s  no new pairs; waiting for the matches to end" % self.now(), flush=True)
        codes = [(table, seat, bot, self.finish(bot)) for table, seat, bot in self.bots]
        return self.report(codes)

    @staticmethod
    def finish(bot):
        """Its exit code; a seat 1 still waiting for a partner that never came is stopped."""
        try:
            return bot.finish(timeout=240)
        except subprocess.TimeoutExpired:
            bot.process.kill()
            return bot.finish()

    def report(self, codes):
        started = self.db("SELECT COUNT(*) FROM table_runs")[0][0]
        recorded = self.db("SELECT COUNT(*) FROM tournament_matches WHERE run_id IS NOT NULL")[0][0]
        twice = self.db("SELECT COUNT(*) FROM (SELECT run_id FROM tournament_matches WHERE run_id IS NOT NULL "
                        "GROUP BY run_id HAVING COUNT(*) > 1) AS t")[0][0]
        lost = self.db("SELECT COUNT(*) FROM table_runs r WHERE NOT EXISTS "
                       "(SELECT 1 FROM tournament_matches m WHERE m.run_id = r.id)")[0][0]
        outcomes = self.db("SELECT outcome, reason, COUNT(*) FROM tournament_matches GROUP BY outcome, reason "
                           "ORDER BY 1, 2")
        played = [c for _, _, bot, c in codes if bot.seen(r"deal \d+")]
        never = [c for _, _, bot, c in codes if not bot.seen(r"deal \d+")]
        failed = [(table, seat, bot) for table, seat, bot, c in codes if c != 0 and bot.seen(r"deal \d+")]
        print("matches started %d, recorded %d (recorded twice %d), lost %d" % (started, recorded, twice, lost))
        print("records by outcome: %s" % ", ".join("%s/%s %d" % row for row in outcomes))
        print("kills %d, PostgreSQL restarts %d, cuts %d" % (self.kills, self.pg_restarts, self.cuts))
        print("bots %d: %d played and exited 0, %d played and failed, %d never had a deal (exit codes %s)" % (
            len(codes), played.count(0), len(failed), len(never), sorted(set(never))))
        for table, seat, bot in failed:
            print("--- table %d seat %d:\n%s" % (table, seat, "\n".join(
                "%6.1f %s" % (t - self.began, line) for t, line in bot.lines)))
        if lost or twice or failed:
            kept = "/tmp/chaos-tables-%d" % os.getpid()
            os.makedirs(kept, exist_ok=True)
            for i, server in enumerate(self.servers):
                for name in os.listdir(server.folder):
                    if name.endswith(".log"):
                        shutil.copy(os.path.join(server.folder, name), os.path.join(kept, "AB"[i] + "-" + name))
            with open(os.path.join(kept, "runs.txt"), "w") as f:
                for row in self.db("SELECT r.id, r.table_no, r.started_at, r.ended, m.outcome, m.reason, m.deals, "
                                   "m.ended_at FROM table_runs r LEFT JOIN tournament_matches m ON m.run_id = r.id "
                                   "ORDER BY r.id"):
                    f.write("\t".join(str(v) for v in row) + "\n")
            print("the servers' logs and the runs are kept in %s" % kept)
        return 0 if lost == 0 and twice == 0 and not failed else 1

    def close(self):
        for _, _, bot in self.bots:
            if bot.process.poll() is None:
                bot.process.kill()
        self.servers[1].close()
        self.servers[0].close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=int, default=300)
    parser.add_argument("--seed", type=int, default=int(time.time()))
    args = parser.parse_args()
    if not cst.PG or os.geteuid() != 0:
        print("needs root (ss -K) and a PostgreSQL cluster: run scripts/chaos-tables.sh as root")
        return 2
    print("seed %d" % args.seed, flush=True)
    chaos = Chaos(args.seconds, args.seed)
    try:
        return chaos.run()
    finally:
        chaos.close()


if __name__ == "__main__":
    sys.exit(main())
