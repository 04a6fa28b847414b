#!/usr/bin/env python3
"""Two table bots play a match through the real club server while their table connections are cut
from outside three times (ss -K), the server is killed without a word once in the middle of a
deal and started again on the same database and ports, and one bot is killed and started again
with the same nick and seat. Both bots must play the match out, and the club must hold exactly
one record of it, with the totals both bots printed. A bot whose program is stopped (SIGSTOP)
says nothing more: the table finds it silent, holds its seat, and takes it back once it runs on.

With --cuts N (by hand) it cuts N times instead and prints the median time from a cut to the
next card played."""
import os
import re
import shutil
import signal
import socket
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time
import unittest

from table_bots import Bot, wait_for_bots

SERVER = sys.argv.pop(1)
TOOL = sys.argv.pop(1)
CUTS = 0
if len(sys.argv) > 2 and sys.argv[1] == "--cuts":
    CUTS = int(sys.argv[2])
    del sys.argv[1:3]
TABLE = 4


def free(port):
    with socket.socket() as s:
        try:
            s.bind(("127.0.0.1", port))
            return True
        except OSError:
            return False


def free_ports():
    """An HTTP port and a table base whose ten table ports are free, for two server starts."""
    for _ in range(200):
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            http = s.getsockname()[1]
        base = http + 1
        if base + 10 < 65000 and all(free(base + k) for k in range(1, 11)):
            return http, base
    raise RuntimeError("no free ports")


class Server:
    def __init__(self, folder, http, base):
        self.args = [SERVER, "--db", os.path.join(folder, "club.sqlite"), "--http-port", str(http),
                     "--table-base-port", str(base), "--password-iterations", "1000",
                     "--rejoin-seconds", "30", "--move-seconds", "15", "--ping-seconds", "1"]
        self.log = open(os.path.join(folder, "server.log"), "a")
        self.start()

    def start(self):
        self.process = subprocess.Popen(self.args, stdout=subprocess.PIPE, stderr=self.log, text=True)
        lines = [self.process.stdout.readline(), self.process.stdout.readline()]
        if not lines[1].startswith("tables "):
            raise RuntimeError("server did not start: %r" % lines)

    def kill(self):
        self.process.kill()
        self.process.wait()
        self.process.stdout.close()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=20)
        self.process.stdout.close()
        self.log.close()


def bot(origin, nick, seat, register=True):
    return Bot(TOOL, origin, nick, seat, TABLE, register=register)


class Rejoin(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="table-rejoin-")
        self.http, self.base = free_ports()
        self.server = Server(self.folder, self.http, self.base)
        self.origin = "http://127.0.0.1:%d" % self.http
        self.bots = [bot(self.origin, "Vera", 1), bot(self.origin, "Gleb", 2)]

    def tearDown(self):
        for bot in self.bots:
            if bot.process.poll() is None:
                bot.process.kill()
            bot.process.wait()
        self.server.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def wait_for(self, check, what, seconds=120):
        wait_for_bots(self, self.bots, check, what, seconds)

    def mid_deal(self, deal):
        """Waits until both bots play cards of `deal`."""
        self.wait_for(lambda: self.bots[0].seen("deal %d" % deal), "deal %d" % deal)
        dealt = self.bots[0].seen("deal %d" % deal)[0]
        self.wait_for(lambda: all(bot.seen(r"card .*", dealt) for bot in self.bots),
                      "cards of deal %d" % deal)

    def cut(self):
        """Kills both table connections from outside; the seconds until the next card is played."""
        at = time.monotonic()
        done = subprocess.run(["ss", "-K", "dst", "127.0.0.1", "dport", "=", ":%d" % (self.base + TABLE)],
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.wait_for(lambda: all(bot.seen("cut", at) for bot in self.bots), "the cut")
        self.wait_for(lambda: all(bot.seen("back", at) for bot in self.bots), "the way back")
        self.wait_for(lambda: any(bot.seen(r"card .*", at) for bot in self.bots), "play going on")
        return min(t for bot in self.bots for t in bot.seen(r"card .*", at)) - at

    def test_cuts_and_a_killed_server_lose_no_match(self):
        if CUTS:
            waits = []
            since = time.monotonic()
            while len(waits) < CUTS and not self.bots[0].seen("deal 12"):
                self.wait_for(lambda: sum(len(bot.seen(r"card .*", since)) for bot in self.bots) >= 4,
                              "cards after the last cut")
                waits.append(self.cut())
                since = time.monotonic()
            print("cuts %d, median from cut to play %.1f ms (min %.1f, max %.1f)" % (
                len(waits), 1000 * statistics.median(waits), 1000 * min(waits), 1000 * max(waits)))
        else:
            for deal in (2, 4):
                self.mid_deal(deal)
                self.cut()
            self.mid_deal(6)
            at = time.monotonic()
            self.server.kill()
            self.server.start()
            self.wait_for(lambda: all(bot.seen("back", at) for bot in self.bots), "the way back")
            self.mid_deal(8)
            self.cut()
            # Seat 2's program dies and is started again: it takes its seat again and rejoins.
            self.mid_deal(10)
            self.bots[1].process.kill()
            self.bots[1].process.wait()
            self.bots[1] = bot(self.origin, "Gleb", 2, register=False)
            self.wait_for(lambda: self.bots[1].seen("deal 10"), "the match learnt again")
        self.played_out()

    def test_a_stopped_program_is_found_silent_and_its_seat_held(self):
        self.mid_deal(2)
        at = time.monotonic()
        stopped = self.bots[1].process.pid
        os.kill(stopped, signal.SIGSTOP)
        try:
            self.wait_for(lambda: self.bots[0].seen(r"away 30", at), "the away notice", 60)
        finally:
            os.kill(stopped, signal.SIGCONT)
        self.wait_for(lambda: self.bots[1].seen("back", at), "the way back")
        self.wait_for(lambda: self.bots[0].seen("returned", at), "the seat back")
        self.played_out()

    def played_out(self):
        """Both bots finish the match, which the club holds once, with the totals they printed."""
        for bot in self.bots:
            bot.process.wait(timeout=300)
            bot.reader.join(timeout=10)
        out1, out2 = self.bots[0].text(), self.bots[1].text()
        self.assertEqual(self.bots[0].process.returncode, 0, out1)
        self.assertEqual(self.bots[1].process.returncode, 0, out2)
        for out in (out1, out2):
            self.assertIn("deal 12\n", out + "\n")
            self.assertNotIn("deal 13\n", out + "\n")
        totals = [re.search(r"^totals (-?\d+) (-?\d+)$", out, re.M) for out in (out1, out2)]
        self.assertTrue(all(totals), out1 + out2)
        self.assertEqual(totals[0].groups(), totals[1].groups(), "both seats saw the same match")
        total1, total2 = (int(v) for v in totals[0].groups())
        db = sqlite3.connect(os.path.join(self.folder, "club.sqlite"))
        rows = db.execute("SELECT outcome, reason, deals, total1, total2 FROM tournament_matches").fetchall()
        open_runs = db.execute("SELECT COUNT(*) FROM table_runs WHERE ended = 0").fetchone()[0]
        db.close()
        self.assertEqual(rows, [("complete", "played", 12, total1, total2)])
        self.assertEqual(open_runs, 0)



if __name__ == "__main__":
    if os.geteuid() != 0:
        print("SKIP: cutting live connections with ss -K needs root")
        sys.exit(77)
    unittest.main(argv=sys.argv[:1], verbosity=2)
