#!/usr/bin/env python3
"""Two table bots play whole matches against each other through the real club server: the table
service seats them, the table server deals and referees, and afterwards the tournament figures
and the match record agree with the totals both bots printed."""
import http.client
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

SERVER = sys.argv.pop(1)
TOOL = sys.argv.pop(1)
ACCESS = "GrumTolaxVine"


class Club:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="table-match-")
        self.db = os.path.join(self.folder, "club.sqlite")
        self.process = subprocess.Popen(
            [SERVER, "--db", self.db, "--http-port", "0", "--table-base-port", "0",
             "--password-iterations", "1000", "--deal-seed", "5"],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        ports = {}
        while len(ports) < 2:
            line = self.process.stdout.readline()
            m = re.fullmatch(r"(http|tables) (\d+)\n", line)
            if not m:
                self.process.kill()
                raise RuntimeError("server did not start: %r" % line)
            ports[m.group(1)] = int(m.group(2))
        self.origin = "http://127.0.0.1:%d" % ports["http"]
        self.port = ports["http"]

    def own_figures(self, nick):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        body = "readrating60=0&nick=" + urllib.parse.quote(nick)
        conn.request("POST", "/tables.php", body,
                     {"User-Agent": ACCESS, "Content-Type": "application/x-www-form-urlencoded"})
        reply = conn.getresponse().read().decode("cp1251")
        conn.close()
        score, rating, kon = (int(v) for v in reply.lstrip("$").split())
        return score, rating, kon

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=20)
        self.process.stdout.close()
        self.process.stderr.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def bot(club, nick, table, seat):
    return subprocess.Popen(
        [TOOL, "tablebot", "--club", club.origin, "--nick", nick, "--password", "secret" + nick,
         "--register", "--table", str(table), "--seat", str(seat), "--seed", str(seat)],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


class TableMatch(unittest.TestCase):
    def setUp(self):
        self.club = Club()

    def tearDown(self):
        self.club.close()

    def play(self, table, deals):
        first, second = bot(self.club, "Anna%d" % table, table, 1), bot(self.club, "Boris%d" % table, table, 2)
        out1, err1 = first.communicate(timeout=600)
        out2, err2 = second.communicate(timeout=600)
        self.assertEqual(first.returncode, 0, out1 + err1)
        self.assertEqual(second.returncode, 0, out2 + err2)
        for out in (out1, out2):
            self.assertIn("deal %d\n" % deals, out)
            self.assertNotIn("deal %d\n" % (deals + 1), out)
        totals1 = re.search(r"^totals (-?\d+) (-?\d+)$", out1, re.M)
        totals2 = re.search(r"^totals (-?\d+) (-?\d+)$", out2, re.M)
        self.assertTrue(totals1 and totals2, out1 + out2)
        self.assertEqual(totals1.groups(), totals2.groups(), "both seats saw the same match")
        total1, total2 = (int(v) for v in totals1.groups())

        for nick, total in (("Anna%d" % table, total1), ("Boris%d" % table, total2)):
            score, _, kon = self.club.own_figures(nick)
            self.assertEqual((score, kon), (total, 1), nick)
        db = sqlite3.connect(self.club.db)
        rows = db.execute("SELECT outcome, total1, total2 FROM tournament_matches").fetchall()
        db.close()
        self.assertEqual(rows, [("complete", total1, total2)])

    def test_fixed_order_table_4(self):
        self.play(4, 12)

    def test_ordered_table_6(self):
        self.play(6, 8)


if __name__ == "__main__":
    unittest.main()
