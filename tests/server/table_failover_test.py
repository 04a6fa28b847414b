#!/usr/bin/env python3
"""Two club servers on one PostgreSQL database, both hosting tables: two table bots play at a table
that server A hosts, A is killed without a word in the middle of a deal, and server B takes the
table over from the step log. The bots find the table on B through the table service and play
the match out there, and the club holds one record of it. Runs under postgres_cluster.sh."""
import os
import re
import sys
import time
import unittest
import urllib.request

import club_server_test as cst
from club_server_test import Club

TOOL = sys.argv.pop(1)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "online"))
from table_bots import Bot, wait_for_bots  # noqa: E402

OPTIONS = ("--rejoin-seconds", "30", "--move-seconds", "15", "--ping-seconds", "1")


def metric(club, name):
    with urllib.request.urlopen("http://127.0.0.1:%d/metrics" % club.admin_port, timeout=10) as reply:
        found = re.search(r"^%s (\S+)$" % name, reply.read().decode(), re.M)
    return float(found.group(1)) if found else None


class Failover(unittest.TestCase):
    def setUp(self):
        self.a = Club(*OPTIONS)
        self.b = Club(*OPTIONS, database_of=self.a)
        self.bots = []

    def tearDown(self):
        for bot in self.bots:
            if bot.process.poll() is None:
                bot.process.kill()
            bot.finish()
        self.b.close()
        if self.a.process.poll() is not None:
            self.a.start(*OPTIONS)
        self.a.close()

    def owner(self, club):
        return "127.0.0.1:%d" % club.table_base

    def holders(self):
        return dict(self.a.query("SELECT table_no, owner FROM table_leases"))

    def wait_for(self, check, what, seconds=60):
        wait_for_bots(self, self.bots, check, what, seconds)

    def table_of_a(self):
        """A table server A hosts, once both servers host tables (the first server took every
        table, and gives the idle ones up until both hold their share)."""
        self.wait_for(lambda: sorted(set(self.holders().values())) == sorted([self.owner(self.a), self.owner(self.b)]),
                      "tables on both servers", 30)
        return min(t for t, owner in self.holders().items() if owner == self.owner(self.a))

    def bot(self, nick, seat, table):
        # The club's web address stays up when a table host dies (a balancer over the servers, or
        # a web-only server): here B's web services stand for it.
        bot = Bot(TOOL, "http://127.0.0.1:%d" % self.b.port, nick, seat, table)
        self.bots.append(bot)
        return bot

    def kill_a(self):
        killed = time.monotonic()
        self.a.process.kill()
        self.a.process.wait()
        self.a.process.stdout.close()
        return killed

    def test_a_killed_server_s_match_is_played_out_on_the_other(self):
        table = self.table_of_a()
        self.bot("Vera", 1, table)
        self.bot("Gleb", 2, table)
        self.wait_for(lambda: self.bots[0].seen("deal 3"), "deal 3")
        dealt = self.bots[0].seen("deal 3")[0]
        self.wait_for(lambda: all(bot.seen(r"card .*", dealt) for bot in self.bots), "cards of deal 3")

        killed = self.kill_a()
        self.wait_for(lambda: all(bot.seen("back", killed) for bot in self.bots), "the way back on B", 60)
        print("from the kill to both seats back on the other server: %.1f s" %
              (max(bot.seen("back", killed)[0] for bot in self.bots) - killed), file=sys.stderr)
        self.played_out(table)

    def test_a_seat_waiting_on_a_killed_server_sits_down_again_on_the_other(self):
        table = self.table_of_a()
        first = self.bot("Vera", 1, table)
        self.wait_for(lambda: first.seen("seated .*"), "seat 1")
        time.sleep(0.5)  # connected, waiting for seat 2
        self.kill_a()
        self.wait_for(lambda: first.seen("reseat"), "seat 1 taken again", 60)
        self.bot("Gleb", 2, table)
        self.played_out(table)

    def played_out(self, table):
        """Both bots play the match out on B, which records it once."""
        codes = [bot.finish() for bot in self.bots]
        texts = [bot.text() for bot in self.bots]
        self.assertEqual(codes, [0, 0], "\n---\n".join(texts))
        totals = [re.search(r"^totals (-?\d+) (-?\d+)$", text, re.M).groups() for text in texts]
        self.assertEqual(totals[0], totals[1], "both seats saw the same match")
        deals = max(int(n) for n in re.findall(r"^deal (\d+)$", texts[0], re.M))
        self.assertEqual(self.a.query("SELECT outcome, reason, deals, total1, total2 FROM tournament_matches"),
                         [("complete", "played", deals) + tuple(int(v) for v in totals[0])])
        self.assertEqual(self.a.query("SELECT COUNT(*) FROM table_runs WHERE ended = 0"), [(0,)])
        # Every table is B's now, and the table service names B for them.
        self.assertEqual(set(self.holders().values()), {self.owner(self.b)})
        status, reply = self.b.field_list([("readtable10", "60"), ("gid", "60")], path="/tables.php")
        self.assertEqual(status, 200)
        record = [r for r in reply.split(b"*") if r][table - 1][1:].split(b" ")
        self.assertEqual(record[1:3], [b"127.0.0.1", b"%d" % (self.b.table_base + table)])
        self.assertGreaterEqual(metric(self.b, "zorvan_table_takeovers_total"), 1)


if __name__ == "__main__":
    if not cst.PG:
        print("SKIP: needs a PostgreSQL cluster (run under postgres_cluster.sh)")
        sys.exit(77)
    unittest.main(argv=sys.argv[:1], verbosity=2)
