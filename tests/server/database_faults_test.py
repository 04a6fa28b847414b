#!/usr/bin/env python3
"""The club server against a PostgreSQL cluster that restarts, goes away and stalls, with two
instances on one database: requests fail loud with a server error and the server recovers by
itself. Runs under postgres_cluster.sh, which owns the cluster."""
import concurrent.futures
import contextlib
import os
import re
import signal
import subprocess
import time
import unittest

import club_server_test as cst
from club_server_test import Club, psql

PG_DATA = os.environ.get("ZORVAN_TEST_PG_DATA", "")
PG_AS = os.environ.get("ZORVAN_TEST_PG_AS", "").split()


def pg_ctl(*args):
    # The server it starts logs to its file: it must not hold this process's pipes open.
    subprocess.run([*PG_AS, os.path.join(cst.PG_BIN, "pg_ctl"), "-D", PG_DATA, "-w", "-t", "60", *args],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=90)


def pg_start():
    # Started again with the options of its first start (address, port, socket folder).
    with open(os.path.join(PG_DATA, "postmaster.opts")) as f:
        words = [w.strip('"') for w in f.read().split()[1:]]
    at = words.index("-D")
    options = " ".join(words[:at] + words[at + 2:])
    pg_ctl("start", "-l", os.path.join(PG_DATA, "server.log"), "-o", options)


def cluster_pids():
    """The postmaster and every process it started."""
    with open(os.path.join(PG_DATA, "postmaster.pid")) as f:
        postmaster = int(f.readline())
    children = subprocess.run(["pgrep", "-P", str(postmaster)], capture_output=True, text=True).stdout.split()
    return [postmaster] + [int(p) for p in children]


@contextlib.contextmanager
def holding(database, lock_sql):
    """A session that holds what `lock_sql` locks, from its return to the end of the block."""
    host, port, user = cst.PG
    holder = subprocess.Popen([os.path.join(cst.PG_BIN, "psql"), "-h", host, "-p", port, "-U", user, "-d", database,
                               "-qAt"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    holder.stdin.write("BEGIN;\n%s;\n\\echo locked\n" % lock_sql)
    holder.stdin.flush()
    while holder.stdout.readline() not in ("locked\n", ""):
        pass
    try:
        yield
    finally:
        holder.stdin.write("COMMIT;\n")
        holder.stdin.close()
        holder.wait(timeout=30)
        holder.stdout.close()


def read_account(club, nick="Ann"):
    return club.field_list([("nick", nick), ("pw", "secret1"), ("label0", "0")])


def chat(club, i):
    return club.raw([("gid", "100"), ("nick", "Chatty"), ("city", "Omsk"), ("country", "1-001"), ("score", "1"),
                     ("R7", "M"), ("R8", "5.7f"), ("R9", "#"), ("R10", "m%d" % i)], path="/records.php", tail=b"*")


class TwoInstances(unittest.TestCase):
    """Instances A and B on one database, each with its pooled connections in use."""
    options = ()

    def setUp(self):
        self.a = Club(*self.options)
        self.b = Club(*self.options, database_of=self.a)
        self.assertEqual(self.a.register("Ann"), (200, b"ok"))

    def tearDown(self):
        self.b.close()
        self.a.close()

    def warm(self):
        # Enough requests at once that every worker of both instances holds a connection.
        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            replies = list(pool.map(lambda i: read_account((self.a, self.b)[i % 2])[0], range(40)))
        self.assertEqual(set(replies), {200})


class Restart(TwoInstances):

    def test_requests_after_a_database_restart_succeed(self):
        self.warm()
        pg_ctl("restart", "-m", "fast", "-l", os.path.join(PG_DATA, "server.log"))
        replies = [read_account((self.a, self.b)[i % 2]) for i in range(40)]
        self.assertEqual([r for r in replies if r[0] != 200], [])
        self.assertEqual(self.b.register("Bob"), (200, b"ok"))


class Outage(TwoInstances):

    def test_a_missing_database_is_a_server_error_and_costs_no_limit(self):
        self.warm()
        pg_ctl("stop", "-m", "fast")
        try:
            self.assertEqual(read_account(self.a)[0], 500)  # a failed sign-in, not "malformed"
            self.assertEqual(self.a.field_list([("nick", "Ann"), ("pw", "secret1"), ("labelvelread", "0")])[0], 500)
            # More than a minute's allowance of chat lines and registrations, every one failed.
            self.assertEqual({chat(self.a, i)[0] for i in range(25)}, {500})
            self.assertEqual({self.a.register("Nick%d" % i)[0] for i in range(35)}, {500})
        finally:
            pg_start()
        self.assertEqual(chat(self.a, 99), (200, b"$1"))
        self.assertEqual(self.a.register("Late"), (200, b"ok"))
        self.assertEqual(read_account(self.a)[0], 200)


class Stall(TwoInstances):
    """Every process of the cluster stopped for ten seconds."""
    options = ("--db-timeout-seconds", "2")
    STALL = 10

    def test_a_stalled_database_slows_only_what_needs_it(self):
        self.warm()
        pids = cluster_pids()
        for pid in pids:
            os.kill(pid, signal.SIGSTOP)
        stopped = time.monotonic()
        try:
            with concurrent.futures.ThreadPoolExecutor(2) as pool:
                config = pool.submit(self.a.get, "/config.txt")
                account = pool.submit(read_account, self.a)
                # Both must be answered while the database is still stopped.
                done, _ = concurrent.futures.wait([config, account], timeout=self.STALL - 1)
                answered = time.monotonic() - stopped
                self.assertEqual([config in done, account in done], [True, True],
                                 "a request waited for the stalled database")
                self.assertEqual(config.result()[0], 200)
                self.assertEqual(account.result()[0], 500)
                print("stall: both answered within %.2f s of the stop" % answered)
        finally:
            time.sleep(max(0.0, self.STALL - (time.monotonic() - stopped)))
            for pid in pids:
                os.kill(pid, signal.SIGCONT)
        replies = [read_account((self.a, self.b)[i % 2])[0] for i in range(20)]
        self.assertEqual(set(replies), {200})

    def test_a_request_needing_no_database_is_not_held_up(self):
        self.warm()
        pids = cluster_pids()
        for pid in pids:
            os.kill(pid, signal.SIGSTOP)
        try:
            with concurrent.futures.ThreadPoolExecutor(8) as pool:
                # The workers busy with the stalled database, then the pages that need none.
                waiting = [pool.submit(read_account, self.a) for _ in range(4)]
                time.sleep(0.2)
                started = time.monotonic()
                pages = [self.a.get(path)[0] for path in ("/config.txt", "/news.php", "/get_ip.php")]
                took = time.monotonic() - started
                self.assertEqual(pages, [200, 200, 200])
                self.assertFalse(all(w.done() for w in waiting))
                print("stall: three pages without the database in %.0f ms" % (took * 1000))
                self.assertEqual({w.result()[0] for w in waiting}, {500})
        finally:
            for pid in pids:
                os.kill(pid, signal.SIGCONT)


    def test_a_statement_that_cannot_finish_in_time_is_a_server_error(self):
        with holding(self.a.db, "LOCK TABLE accounts IN ACCESS EXCLUSIVE MODE"):
            self.assertEqual(read_account(self.a)[0], 500)  # the sign-in's read timed out
            self.assertEqual(self.a.register("Stuck")[0], 500)
        self.assertEqual(read_account(self.a)[0], 200)
        self.assertEqual(self.a.register("Stuck"), (200, b"ok"))


class StartTogether(unittest.TestCase):

    def test_instances_started_at_once_on_a_new_database_all_come_up(self):
        host, port, user = cst.PG
        for round_ in range(10):
            name = "together_%d_%d" % (os.getpid(), round_)
            psql("postgres", "CREATE DATABASE " + name)
            args = [cst.SERVER, "--db-driver", "QPSQL", "--db-name", name, "--db-host", host, "--db-port", port,
                    "--db-user", user, "--http-port", "0", "--no-tables"]
            servers = [subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                       for _ in range(2)]
            try:
                lines = [s.stdout.readline() for s in servers]
                errors = [s.stderr.read() if not re.fullmatch(r"http \d+\n", line) else ""
                          for s, line in zip(servers, lines)]
                self.assertEqual(errors, ["", ""], "round %d" % round_)
            finally:
                for s in servers:
                    s.terminate()
                    s.wait(timeout=20)
                    s.stdout.close()
                    s.stderr.close()
            self.assertEqual(psql(name, "SELECT value FROM meta WHERE key = 'schema_version'").strip(), "6")
            psql("postgres", "DROP DATABASE " + name)


class RepeatedEntry(TwoInstances):

    def test_one_cycle_entered_through_both_instances_at_once(self):
        a, b = self.a, self.b
        a.query("UPDATE game_records SET unsubmitted_cycle_score = 200 WHERE account_id = "
                "(SELECT id FROM accounts WHERE nick = 'Ann')")

        def enter(club):
            return club.raw([("gid", "360"), ("nick", "Ann"), ("pw", "secret1"), ("city", "Omsk"),
                             ("country", "USA"), ("score", "200"), ("R7", "W"), ("R8", "5.7f"), ("R9", "#"),
                             ("R10", "#")], path="/records.php", tail=b"*")

        # A session that holds the record's row keeps both entries waiting at the same step.
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            with holding(a.db, "SELECT 1 FROM game_records FOR UPDATE"):
                entries = [pool.submit(enter, club) for club in (a, b)]
                for _ in range(100):
                    waiting = a.query("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'")[0][0]
                    if waiting == 2:
                        break
                    time.sleep(0.02)
            replies = sorted(e.result() for e in entries)
        self.assertEqual(waiting, 2, replies)
        self.assertEqual(replies, [(200, b"$1"), (400, b"bad")])  # the second as a repeated entry
        self.assertEqual(a.query("SELECT COUNT(*) FROM world_records WHERE gid = 360"), [(1,)])
        self.assertEqual(a.query("SELECT COUNT(*) FROM vels_ledger WHERE reason = 'reward'"), [(1,)])


class WebOnly(unittest.TestCase):

    def test_web_only_instances_open_no_table_ports(self):
        a = Club("--no-tables", "--table-host", "10.1.2.3", "--table-base-port", "9000")
        try:
            # Two of them on one address and base: no table port stands in the way.
            b = Club("--no-tables", "--table-host", "10.1.2.3", "--table-base-port", "9000", database_of=a)
            self.assertEqual((a.table_base, b.table_base), (0, 0))
            status, reply = b.field_list([("readtable10", "60"), ("gid", "60")], path="/tables.php")
            self.assertEqual(status, 200)
            self.assertEqual([r[1:].split(b" ")[1:3] for r in reply.split(b"*") if r][9], [b"10.1.2.3", b"9010"])
            b.close()
            c = Club("--no-tables", "--table-base-port", "0", database_of=a)
            self.assertEqual(c.field_list([("serverinforead", "0"), ("gid", "60")], path="/tables.php")[1][:2], b"$N")
            c.close()
        finally:
            a.close()


if __name__ == "__main__":
    unittest.main(verbosity=1)
