#!/usr/bin/env python3
"""The table service's seats over real HTTP and the table server over real sockets: pairing by
token, relaying, refusals, forfeits, clocks and the records they leave. Frames are written by
hand, as a client of another make would write them."""
import socket
import sys
import time
import unittest

import club_server_test as club  # takes the server path from the command line

FRAME = 20


def frame(text, seat):
    data = text.encode("cp1251")[:FRAME - 1].ljust(FRAME - 1, b"#")
    return data + str(seat).encode()


def notice(kind):
    return kind + b"#" * 18 + b"0"


class Seat:
    """One table connection."""
    opened = []

    def __init__(self, club_, table, seat, token):
        self.seat = seat
        self.sock = socket.create_connection(("127.0.0.1", club_.table_base + table), timeout=10)
        Seat.opened.append(self.sock)
        if token is not None:
            self.send(b"connect" + str(seat).encode() + token + str(seat).encode())

    def send(self, data):
        self.sock.sendall(data)

    def step(self, text):
        self.send(frame(text, self.seat))

    def read(self, n, timeout=10):
        """Exactly n bytes, or what came before the connection closed."""
        self.sock.settimeout(timeout)
        data = b""
        while len(data) < n:
            try:
                part = self.sock.recv(n - len(data))
            except socket.timeout:
                break
            except ConnectionResetError:  # a table given up resets its connections
                break
            if not part:
                break
            data += part
        return data

    def closed(self, timeout=10):
        """True when the server closes the connection without sending anything more."""
        return self.read(1, timeout) == b""

    def quiet(self, seconds=0.5):
        """Nothing arrives for a while and the connection stays open."""
        self.sock.settimeout(seconds)
        try:
            return self.sock.recv(1) is None
        except socket.timeout:
            return True

    def close(self):
        self.sock.close()


class TableCase(club.ClubCase):
    # A short clock keeps the clock tests short; every other step here is sent at once. Without a
    # rejoin time a seat whose connection goes has left, as it always was.
    options = ("--move-seconds", "2", "--move-grace-seconds", "1", "--deal-seed", "5",
               "--rejoin-seconds", "0")
    players = ("Ann", "Bob", "Cid", "Dan", "Eve", "Fay", "Gus", "Hal")

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        for nick in cls.players:
            assert cls.club.register(nick) == (200, b"ok")

    def tearDown(self):
        while Seat.opened:
            Seat.opened.pop().close()

    def set_seat(self, nick, table, seat, can=1, pw="secret1"):
        s = str(seat)
        fields = [("clienton" + s, "0"), ("gid", "60"), ("num", str(table)), ("can", str(can)),
                  ("nick" + s, nick)]
        if pw is not None:
            fields.append(("pw", pw))
        # The client's own numbers and places, which the server must not believe.
        fields += [("score" + s, "9999"), ("kon" + s, "99"), ("rating" + s, "999"),
                   ("country" + s, "Atlantis"), ("city" + s, "Nowhere"), ("sex" + s, "M"),
                   ("ip" + s, "10.9.9.9")]
        return self.club.raw(fields, path="/tables.php")

    def take(self, nick, table, seat):
        status, reply = self.set_seat(nick, table, seat)
        self.assertEqual(status, 200)
        self.assertRegex(reply, rb"^ok\$[A-Za-z0-9]{11}$")
        return reply[3:]

    def read_seat(self, table, seat):
        return self.club.field_list([("readclient%d" % seat, "0"), ("gid", "60"), ("num", str(table))],
                                    path="/tables.php")

    def own_rating(self, nick):
        return self.club.raw([("readrating60", "0"), ("nick", nick)], path="/tables.php")

    def matches(self, table):
        return self.club.query("SELECT outcome, loser_seat, reason, deals, total1, total2, result1, result2 "
                               "FROM tournament_matches WHERE table_no = %d ORDER BY id" % table)

    def pair(self, table, first, second):
        """Both seats taken and connected; returns them after both got the same deal."""
        a = Seat(self.club, table, 1, self.take(first, table, 1))
        self.assertTrue(a.quiet(0.3))  # no deal while seat 2 is empty
        b = Seat(self.club, table, 2, self.take(second, table, 2))
        deal = a.read(97)
        self.assertEqual(len(deal), 97)
        self.assertEqual(deal[:1], b"b")
        self.assertEqual(b.read(97), deal)
        return a, b

    def wait_for(self, check, seconds=5):
        end = time.time() + seconds
        while time.time() < end:
            if check():
                return True
            time.sleep(0.1)
        return check()


class Seats(TableCase):
    def test_seat_rules(self):
        c = self.club
        cases = [
            ("seat 2 of a table whose seat 1 is empty", ("Ann", 1, 2), (200, b"no")),
            ("a wrong password", ("Ann", 1, 1, 1, "wrong1"), (200, b"no")),
            ("no password", ("Ann", 1, 1, 1, None), (400, b"bad")),
            ("an unknown action", ("Ann", 1, 1, 3), (400, b"bad")),
            ("table 11", ("Ann", 11, 1), (400, b"bad")),
        ]
        for name, args, reply in cases:
            with self.subTest(name):
                self.assertEqual(self.set_seat(*args), reply)
        token = self.take("Ann", 1, 1)
        self.assertEqual(self.set_seat("Ann", 2, 1), (200, b"no"))  # one seat per player
        self.assertEqual(self.set_seat("Bob", 1, 1), (200, b"is"))
        self.take("Bob", 1, 2)  # one address may hold both seats of a local club
        # What the tables show comes from the account and the connection, not from the request.
        status, tables = c.field_list([("readtable10", "60"), ("gid", "60")], path="/tables.php")
        first = tables.split(b"*")[0][1:].split(b" ")
        self.assertEqual(first[3], b"0")
        self.assertEqual(first[6:14], [b"Ann", b"0", b"0", b"0", b"Russia", b"Omsk", b"W", b"127.0.0.1"])
        self.assertEqual(first[14], b"Bob")
        self.assertEqual(self.read_seat(1, 1), (200, b"$Ann 0 0 0 Russia Omsk W 127.0.0.1"))
        # Nobody empties a seat that is not his while it is fresh; a stale one anybody may.
        self.assertEqual(self.set_seat("Bob", 1, 1, can=0), (200, b"no"))
        c.query("UPDATE table_seats SET taken_ms = taken_ms - 31000 WHERE table_no = 1 AND seat = 1")
        self.assertEqual(self.set_seat("Cid", 1, 1, can=0), (200, b"ok"))
        self.assertEqual(self.read_seat(1, 1), (200, b"$X 0 0 0 X X X X"))
        # The old token is gone with the seat.
        stale = Seat(c, 1, 1, token)
        self.assertTrue(stale.closed())
        self.assertEqual(self.set_seat("Bob", 1, 2, can=2), (200, b"ok"))
        self.assertEqual(self.set_seat("Bob", 1, 2, can=2), (200, b"ok"))  # already empty


class Pairing(TableCase):
    def test_tokens_and_one_connection_per_seat(self):
        token = self.take("Ann", 2, 1)
        cases = [
            ("another seat's digit", lambda: Seat(self.club, 2, 2, token)),
            ("a wrong token", lambda: Seat(self.club, 2, 1, b"A" * 11)),
            ("no connect at all", lambda: self.noise(2)),
        ]
        for name, connect in cases:
            with self.subTest(name):
                self.assertTrue(connect().closed())
        a = Seat(self.club, 2, 1, token)
        self.assertTrue(a.quiet(0.3))
        self.assertTrue(Seat(self.club, 2, 1, token).closed())  # the seat has its connection
        a.step("disA")
        self.assertTrue(a.closed())
        self.assertEqual(self.read_seat(2, 1), (200, b"$X 0 0 0 X X X X"))

    def noise(self, table):
        s = Seat(self.club, table, 1, None)
        s.send(b"hb00" + b"#" * 15 + b"1")
        return s

    def test_frames_are_relayed_whole_and_judged(self):
        a, b = self.pair(3, "Cid", "Dan")
        # Two frames in one write, and a frame split over two writes, are each read whole.
        a.send(frame("sHi there", 1) + frame("hb00", 1))
        self.assertEqual(b.read(40), frame("sHi there", 1) + frame("hb00", 1))
        b.send(frame("sGood luck", 2)[:7])
        time.sleep(0.3)
        b.send(frame("sGood luck", 2)[7:])
        self.assertEqual(a.read(20), frame("sGood luck", 2))
        # The seat digit a client writes does not decide the colour: its connection does.
        b.send(frame("sFake", 1))
        self.assertEqual(a.read(20), frame("sFake", 2))
        b.step("hh1")  # seat 2 leads deal 1
        self.assertEqual(a.read(20), frame("hh1", 2))
        # "Next Round" in the middle of a deal is not a step seat 1 may take now: it loses.
        a.step("bnext")
        self.assertEqual(b.read(20), notice(b"a"))
        self.assertTrue(a.closed() and b.closed())
        self.assertEqual(self.matches(3), [("forfeit", 1, "illegal", 0, 0, 0, -200, 0)])
        self.assertEqual(self.own_rating("Cid"), (200, b"$-200 -200 1"))
        self.assertEqual(self.own_rating("Dan"), (200, b"$0 0 1"))
        self.assertEqual(self.read_seat(3, 1), (200, b"$X 0 0 0 X X X X"))
        self.assertEqual(self.read_seat(3, 2), (200, b"$X 0 0 0 X X X X"))


class Flood(TableCase):
    # The clock of the program: flooding takes its time.
    options = ("--deal-seed", "5", "--rejoin-seconds", "0")

    def test_chat_at_a_seat_that_does_not_read_is_dropped_steps_are_not(self):
        a, b = self.pair(4, "Ann", "Bob")
        a.step("hb00")
        self.assertEqual(b.read(20), frame("hb00", 1))
        flood = frame("sSpam", 2) * 400000  # 8 MB, more than the sockets' own buffers hold
        b.send(flood + frame("hh1", 2))  # seat 2 leads deal 1
        received = a.read(len(flood) + 20, timeout=2)
        self.assertLess(len(received), len(flood))
        self.assertEqual(received[-20:], frame("hh1", 2))


class Clocks(TableCase):
    def test_only_the_seat_on_move_can_run_out(self):
        a, b = self.pair(4, "Eve", "Fay")
        b.step("TOut")  # seat 1 is on move: seat 2's clock does not run
        self.assertTrue(a.quiet(0.3))
        a.step("TOut")
        self.assertEqual(b.read(20), notice(b"T"))
        self.assertTrue(b.closed())
        self.assertEqual(self.matches(4), [("forfeit", 1, "timeout", 0, 0, 0, -200, 0)])

    def test_the_server_clock_decides_a_silent_seat(self):
        a, b = self.pair(5, "Gus", "Hal")
        a.step("hb00")
        self.assertEqual(b.read(20), frame("hb00", 1))
        started = time.time()
        # Seat 2 leads and says nothing: after the move clock and its grace, seat 1 is told.
        self.assertEqual(a.read(20, timeout=10), notice(b"T"))
        self.assertGreaterEqual(time.time() - started, 2.5)
        self.assertTrue(b.closed())
        self.assertEqual(self.matches(5), [("forfeit", 2, "timeout", 0, 0, 0, 0, -200)])


class Leaving(TableCase):
    def test_seat_1_leaving_before_the_deal_frees_seat_2(self):
        # Seat 2 connected while seat 1 never did: seat 1 leaves through the table service.
        self.take("Ann", 6, 1)
        b = Seat(self.club, 6, 2, self.take("Bob", 6, 2))
        self.assertTrue(b.quiet(0.3))
        self.assertEqual(self.set_seat("Ann", 6, 1, can=2), (200, b"ok"))
        self.assertTrue(b.closed(5))
        self.assertEqual(self.read_seat(6, 2), (200, b"$X 0 0 0 X X X X"))
        # Seat 1 connected, seat 2 only taken: "disA" from seat 1 frees both.
        a = Seat(self.club, 6, 1, self.take("Ann", 6, 1))
        self.take("Bob", 6, 2)
        self.assertTrue(a.quiet(0.3))
        a.step("disA")
        self.assertTrue(a.closed())
        self.assertEqual(self.read_seat(6, 2), (200, b"$X 0 0 0 X X X X"))
        self.assertEqual(self.matches(6), [])

    def test_leaving_a_running_match_loses_it(self):
        cases = [
            ("through the table service", 7, lambda a, b: self.set_seat("Dan", 7, 2, can=2)),
            ("by closing the connection", 8, lambda a, b: b.close()),
            ("by frames that mean nothing", 9, lambda a, b: [b.step("x%d" % i) for i in range(5)]),
        ]
        for name, table, leave in cases:
            with self.subTest(name):
                a, b = self.pair(table, "Cid", "Dan")
                a.step("hb00")
                self.assertEqual(b.read(20), frame("hb00", 1))
                leave(a, b)
                self.assertEqual(a.read(20, timeout=5), notice(b"a"))
                self.assertTrue(a.closed())
                self.assertEqual(self.matches(table), [("forfeit", 2, "left", 0, 0, 0, 0, -200)])


def resume(taken, sent, chat, clock):
    return b"R%04d%04d%04d%03d###0" % (taken, sent, chat, clock)


class Rejoin(TableCase):
    """A running match held for a seat whose connection went, for three seconds; the table's
    asks are left out, so that every byte read here is the match's."""
    options = ("--move-seconds", "20", "--move-grace-seconds", "1", "--deal-seed", "5",
               "--rejoin-seconds", "3", "--ping-seconds", "0")

    def test_a_seat_comes_back_with_its_token_and_stands_where_the_match_stands(self):
        table = 1
        a = Seat(self.club, table, 1, self.take("Ann", table, 1))
        token = self.take("Bob", table, 2)
        b = Seat(self.club, table, 2, token)
        deal = a.read(97)
        self.assertEqual(b.read(97), deal)
        a.send(frame("sHello", 1) + frame("hb00", 1))
        self.assertEqual(b.read(40), frame("sHello", 1) + frame("hb00", 1))
        b.close()  # seat 2 leads deal 1, and its connection goes
        self.assertEqual(a.read(20), b"w2003" + b"#" * 14 + b"0")
        a.step("sStill there?")  # kept for seat 2
        # A wrong token is closed as ever, and changes nothing.
        self.assertTrue(Seat(self.club, table, 2, b"A" * 11).closed())
        # The table service hands the seat and its token back to the account that sits there.
        self.assertEqual(self.take("Bob", table, 2), token)
        self.assertEqual(self.set_seat("Cid", table, 2), (200, b"is"))
        back = Seat(self.club, table, 2, token)
        # Seat 2 sent nothing yet; it was sent the deal, one step and two chat lines.
        header = back.read(20)
        self.assertEqual(header[:13], resume(0, 2, 2, 0)[:13])
        self.assertGreater(int(header[13:16]), 15)  # its move clock ran on meanwhile
        replay = deal + frame("hb00", 1) + frame("sHello", 1) + frame("sStill there?", 1)
        self.assertEqual(back.read(len(replay)), replay)
        self.assertEqual(a.read(20), b"W2" + b"#" * 17 + b"0")
        # A second connection with the token replaces the first, which is closed.
        again = Seat(self.club, table, 2, token)
        self.assertEqual(again.read(20)[:13], resume(0, 2, 2, 0)[:13])
        self.assertEqual(again.read(len(replay)), replay)
        self.assertTrue(back.closed())
        self.assertEqual(a.read(20), b"W2" + b"#" * 17 + b"0")
        # Play goes on where it stood.
        again.step("hh1")
        self.assertEqual(a.read(20), frame("hh1", 2))
        self.assertEqual(self.matches(table), [])

    def test_a_seat_that_does_not_come_back_has_left(self):
        a, b = self.pair(2, "Cid", "Dan")
        a.step("hb00")
        self.assertEqual(b.read(20), frame("hb00", 1))
        b.close()
        self.assertEqual(a.read(20), b"w2003" + b"#" * 14 + b"0")
        started = time.time()
        self.assertEqual(a.read(20, timeout=10), notice(b"a"))
        self.assertGreaterEqual(time.time() - started, 2.5)
        self.assertTrue(a.closed())
        self.assertEqual(self.matches(2), [("forfeit", 2, "left", 0, 0, 0, 0, -200)])

    def test_a_step_the_log_refuses_is_not_relayed_and_is_taken_once_the_log_takes_it(self):
        table = 3  # plays the games in order, as table 1
        a, b = self.pair(table, "Cid", "Dan")
        tokens = [r[0].encode() for r in self.club.query(
            "SELECT token FROM table_seats WHERE table_no = %d ORDER BY seat" % table)]
        a.step("hb00")
        self.assertEqual(b.read(20), frame("hb00", 1))
        refuse, allow = (
            ("CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ "
             "LANGUAGE plpgsql; CREATE TRIGGER refuse BEFORE INSERT ON table_steps "
             "FOR EACH ROW EXECUTE FUNCTION refuse()", "DROP TRIGGER refuse ON table_steps")
            if club.PG else
            ("CREATE TRIGGER refuse BEFORE INSERT ON table_steps BEGIN SELECT RAISE(ABORT, 'refused'); END",
             "DROP TRIGGER refuse"))
        self.club.query(refuse)
        b.step("hh1")
        # Not relayed: the table is given up as in a crash, both connections cut.
        self.assertEqual(a.read(20), b"")
        self.assertEqual(b.read(20), b"")
        self.club.query(allow)
        # Taken up again from the log, where seat 2's step is not: seat 2 sends it again.
        back = [None, None]
        deadline = time.time() + 15
        while time.time() < deadline and back[1] is None:
            try:
                back[1] = Seat(self.club, table, 2, tokens[1])
            except ConnectionRefusedError:
                time.sleep(0.2)
        self.assertIsNotNone(back[1], "the table was not taken up again")
        self.assertEqual(back[1].read(20)[:13], resume(0, 2, 0, 0)[:13])
        self.assertEqual(back[1].read(97)[:1], b"b")
        self.assertEqual(back[1].read(20), frame("hb00", 1))
        back[0] = Seat(self.club, table, 1, tokens[0])
        self.assertEqual(back[0].read(20)[:13], resume(1, 2, 0, 0)[:13])
        self.assertEqual(len(back[0].read(97 + 20)), 97 + 20)
        back[1].read(20)  # seat 1 is back
        back[1].step("hh1")
        self.assertEqual(back[0].read(20), frame("hh1", 2))
        self.assertEqual(self.matches(table), [])

    def test_the_away_seats_clock_keeps_running(self):
        club_ = club.Club("--move-seconds", "1", "--move-grace-seconds", "0", "--deal-seed", "5",
                          "--rejoin-seconds", "30", "--ping-seconds", "0")
        try:
            self.assertEqual(club_.register("Eve"), (200, b"ok"))
            self.assertEqual(club_.register("Fay"), (200, b"ok"))
            self.club, saved = club_, self.club
            a, b = self.pair(3, "Eve", "Fay")
            a.close()  # seat 1 is on move (it begins the deal) and gone
            self.assertEqual(b.read(20), b"w1030" + b"#" * 14 + b"0")
            self.assertEqual(b.read(20, timeout=10), notice(b"T"))
            self.assertEqual(self.matches(3), [("forfeit", 1, "timeout", 0, 0, 0, -200, 0)])
        finally:
            self.club = saved
            club_.close()

    def restart(self, stop="kill"):
        """Ends the server, killed without a word or stopped as a service manager stops it
        (SIGTERM), and starts it again on the same database and ports."""
        club = self.club
        port, base = club.port, club.table_base
        getattr(club.process, stop)()
        self.assertEqual(club.process.wait(), 0 if stop == "terminate" else -9)
        club.process.stdout.close()
        club.start(*self.options, "--http-port", str(port), "--table-base-port", str(base))
        self.assertEqual((club.port, club.table_base), (port, base))

    def test_a_restarted_server_takes_the_match_up_again(self):
        for table, stop in ((4, "kill"), (5, "terminate")):
            with self.subTest(stop):
                self.take_up_after(table, stop)
            self.tearDown()

    def take_up_after(self, table, stop):
        a, b = self.pair(table, "Gus", "Hal")
        tokens = [r[0].encode() for r in self.club.query(
            "SELECT token FROM table_seats WHERE table_no = %d ORDER BY seat" % table)]
        a.step("hb00")
        self.assertEqual(b.read(20), frame("hb00", 1))
        self.restart(stop)
        self.assertTrue(a.closed() and b.closed())
        a = Seat(self.club, table, 1, tokens[0])
        # Seat 1 sees the deal again and its own step, for a program started again.
        self.assertEqual(a.read(20)[:13], resume(1, 2, 0, 0)[:13])
        self.assertEqual(a.read(97)[:1], b"b")
        self.assertEqual(a.read(20), b"Ohb00" + b"#" * 14 + b"0")
        # Seat 2 is away too: that notice is not in the replay, so it follows it.
        self.assertEqual(a.read(20)[:2], b"w2")
        b = Seat(self.club, table, 2, tokens[1])
        self.assertEqual(b.read(20)[:13], resume(0, 2, 0, 0)[:13])
        self.assertEqual(b.read(97)[:1], b"b")
        self.assertEqual(b.read(20), frame("hb00", 1))
        self.assertEqual(a.read(20), b"W2" + b"#" * 17 + b"0")
        b.step("hh1")
        self.assertEqual(a.read(20), frame("hh1", 2))
        # After a second restart nobody comes back: the match is recorded once, as left.
        self.restart()
        deadline = time.time() + 10
        while time.time() < deadline and not self.matches(table):
            time.sleep(0.2)
        rows = self.matches(table)
        self.assertEqual(len(rows), 1)
        self.assertEqual((rows[0][0], rows[0][2]), ("forfeit", "left"))
        self.assertEqual(self.club.query("SELECT COUNT(*) FROM table_runs WHERE ended = 0"), [(0,)])


class Keepalive(TableCase):
    """The table asks every second; a seat that answered once and then falls silent is away."""
    options = ("--move-seconds", "30", "--move-grace-seconds", "1", "--deal-seed", "5",
               "--rejoin-seconds", "30", "--ping-seconds", "1")

    def frames_until(self, seat, kind, seconds=15):
        """The frames seat reads up to and including the first that starts with `kind`."""
        seen = []
        deadline = time.time() + seconds
        while time.time() < deadline:
            got = seat.read(20, timeout=max(0.1, deadline - time.time()))
            if len(got) < 20:
                break
            seen.append(got)
            if got[:1] == kind:
                return seen
        self.fail("no %r frame among %r" % (kind, seen))

    def test_a_seat_that_answered_and_fell_silent_is_away_one_that_never_answers_is_not(self):
        a, b = self.pair(6, "Ann", "Bob")
        ask = b"p001030" + b"#" * 12 + b"0"
        self.assertEqual(self.frames_until(a, b"p"), [ask])
        a.send(frame("P", 1))  # seat 1 answers once, then its program stops
        # Seat 2 never answers, as a client that knows nothing of the asks: it is only asked.
        seen = self.frames_until(b, b"w")
        self.assertEqual(seen[-1], b"w1030" + b"#" * 14 + b"0")
        self.assertTrue(all(f == ask for f in seen[:-1]), seen)
        self.assertGreaterEqual(len(seen) - 1, 3)  # three asks of silence at least
        # Its connection is stopped (reset rather than closed: a wedged peer may never take a
        # close), after whatever asks it had not read.
        a.sock.settimeout(5)
        try:
            while a.sock.recv(4096):
                pass
        except ConnectionResetError:
            pass
        self.assertEqual(self.frames_until(b, b"p"), [ask])  # still seated, still asked
        self.assertEqual(self.matches(6), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
