#!/usr/bin/env python3
"""The club server process over real HTTP: every account request, the GET resources, the error
replies and the limits. Speaks the wire by hand (no code of the game), so a change on either side
that breaks the other shows here."""
import base64
import concurrent.futures
import http.client
import itertools
import os
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest
import urllib.parse

SERVER = sys.argv.pop(1) if len(sys.argv) > 1 else os.environ.get("ZORVAN_CLUB_SERVER", "zorvan-club-server")
ACCESS = "GrumTolaxVine"
# "HOST PORT USER" of a PostgreSQL cluster to run every server on instead of SQLite files.
PG = os.environ.get("ZORVAN_TEST_PG", "").split()
PG_BIN = os.environ.get("ZORVAN_TEST_PG_BIN", "")
_databases = itertools.count(1)


def psql(database, sql):
    host, port, user = PG
    return subprocess.run([os.path.join(PG_BIN, "psql"), "-h", host, "-p", port, "-U", user, "-d", database,
                           "-AtqX", "-F", "\t", "-v", "ON_ERROR_STOP=1", "-c", sql],
                          capture_output=True, text=True, check=True, timeout=60).stdout


class Club:
    """One server process on its own temporary database and ports."""

    def __init__(self, *extra, database_of=None):
        """`database_of`: another club whose database this one shares, as a second instance."""
        self.folder = tempfile.mkdtemp(prefix="club-test-")
        self.owner = database_of is None
        if database_of:
            self.db, self.db_args = database_of.db, database_of.db_args
        elif PG:
            host, port, user = PG
            self.db = "club_%d_%d" % (os.getpid(), next(_databases))
            psql("postgres", "CREATE DATABASE " + self.db)
            self.db_args = ["--db-driver", "QPSQL", "--db-name", self.db, "--db-host", host, "--db-port", port,
                            "--db-user", user]
        else:
            self.db = os.path.join(self.folder, "club.sqlite")
            self.db_args = ["--db", self.db]
        self.start(*extra)

    def start(self, *extra):
        # The operator's log goes to a file: a pipe nobody reads would stop the server once full.
        self.log_path = os.path.join(self.folder, "server-%d.log" % next(_databases))
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen(
                [SERVER, *self.db_args, "--http-port", "0", "--table-base-port", "0",
                 "--password-iterations", "1000", *extra],
                stdout=subprocess.PIPE, stderr=log, text=True)
        lines = [self.process.stdout.readline() for _ in range(3)]
        ports = dict(re.fullmatch(r"(http|tables|admin) (\d+)\n", line).groups()
                     for line in lines if re.fullmatch(r"(http|tables|admin) (\d+)\n", line))
        if len(ports) != 3:
            self.process.kill()
            self.process.wait()
            raise RuntimeError("server did not start: %r %s" % (lines, self.read_log()))
        self.port = int(ports["http"])
        self.table_base = int(ports["tables"])
        self.admin_port = int(ports["admin"])

    def read_log(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def stop(self):
        self.process.terminate()
        # A clean end on SIGTERM (the sanitizer build reports what it found here).
        code = self.process.wait(timeout=20)
        self.log = self.read_log()
        assert code == 0, (code, self.log)
        self.process.stdout.close()

    def close(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)
        if PG and self.owner:
            psql("postgres", "DROP DATABASE " + self.db)

    def query(self, sql):
        """The rows of a statement run straight on the club's database: tuples of numbers and texts."""
        if not PG:
            db = sqlite3.connect(self.db)
            try:
                rows = db.execute(sql).fetchall()
                db.commit()
                return rows
            finally:
                db.close()
        return [tuple(int(v) if re.fullmatch(r"-?\d+", v) else v for v in line.split("\t"))
                for line in psql(self.db, sql).splitlines() if line]

    def stored_bytes(self):
        """Everything the database holds, to look for what must never be stored."""
        if not PG:
            with open(self.db, "rb") as f:
                return f.read()
        host, port, user = PG
        return subprocess.run([os.path.join(PG_BIN, "pg_dump"), "-h", host, "-p", port, "-U", user, self.db],
                              capture_output=True, check=True, timeout=60).stdout

    def request(self, method, path, body=b"", agent=ACCESS, content_type=True):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)
        headers = {}
        if agent is not None:
            headers["User-Agent"] = agent
        if content_type:
            headers["Content-Type"] = "application/x-www-form-urlencoded"
        conn.request(method, path, body=body, headers=headers)
        reply = conn.getresponse()
        data = reply.read()
        result = (reply.status, data, reply.getheader("Content-Type"))
        conn.close()
        return result

    def post(self, path, body, **kw):
        status, data, _ = self.request("POST", path, body, **kw)
        return status, data

    def get(self, path):
        return self.request("GET", path, agent=None, content_type=False)

    # The two body forms, written as the game writes them.
    def field_list(self, fields, path="/accounts.php"):
        body = "&".join(urllib.parse.quote(n, safe="") + "=" + urllib.parse.quote(v, safe="-._~")
                        for n, v in fields)
        return self.post(path, body.encode("ascii"))

    @staticmethod
    def raw_body(fields, tail=b""):
        def esc(v):
            return v.replace("%", "%25").replace("&", "%26").replace("=", "%3D")
        return "&".join(n + "=" + esc(v) for n, v in fields).encode("cp1251") + tail

    def raw(self, fields, path="/accounts.php", tail=b""):
        return self.post(path, self.raw_body(fields, tail))

    @classmethod
    def register_body(cls, nick, pw="secret1", city="Omsk", country=("Russia", "1-001"), sex="W",
                      email="ann@mail.ru"):
        return cls.raw_body([("nick", nick), ("pw", pw), ("city", city), ("country1", country[0]),
                             ("country2", country[1]), ("sex", sex), ("email", email), ("dater", "01.01.2001"),
                             ("R01", "a"), ("R02", "b"), ("R03", "c"), ("R04", "5000"), ("R05", "7"),
                             ("R06", "8")])

    def register(self, nick, **fields):
        return self.post("/accounts.php", self.register_body(nick, **fields))

    def credit(self, nick, amount):
        out = subprocess.run([SERVER, *self.db_args, "--admin-credit", nick, str(amount)],
                             capture_output=True, text=True, timeout=60)
        return out.returncode, out.stdout.strip()


class ClubCase(unittest.TestCase):
    """A test class that shares one server process, started with the class's `options`."""
    options = ()

    @classmethod
    def setUpClass(cls):
        cls.club = Club(*cls.options)

    @classmethod
    def tearDownClass(cls):
        cls.club.close()


class AccountRequests(ClubCase):
    options = ("--news-number", "12")

    def test_registration_checks_every_field(self):
        c = self.club
        ok = dict(nick="Reg0", pw="secret1", city="Omsk", country=("Russia", "1-001"), sex="W",
                  email="ann@mail.ru")
        cases = [
            ("one-letter nick", dict(nick="R"), 400),
            ("13-letter nick", dict(nick="Abcdefghijklm"), 400),
            ("blank in nick", dict(nick="Reg 1"), 400),
            ("Cyrillic nick", dict(nick="Рег"), 400),
            ("short password", dict(pw="abc"), 400),
            ("Cyrillic password", dict(pw="пароль1"), 400),
            ("e-mail starting with @", dict(email="@mail.ru"), 400),
            ("e-mail ending with @", dict(email="ann@"), 400),
            ("key of another country", dict(country=("Albania", "1-001")), 400),
            ("code outside the table", dict(country=("Unknown", "5-024")), 400),
            ("sex other than M or W", dict(sex="X"), 400),
            ("city with a blank", dict(city="New York"), 400),
            ("Cyrillic city", dict(nick="Reg1", city="Омск"), 200),
            ("Congo Republic", dict(nick="Reg2", country=("Congo_Rep.", "6-012")), 200),
            ("unknown country", dict(nick="Reg3", country=("Unknown", "3-000")), 200),
        ]
        for name, change, status in cases:
            with self.subTest(name):
                fields = dict(ok, **change)
                got = c.register(**fields)
                self.assertEqual(got[0], status, got)
                self.assertEqual(got[1], b"ok" if status == 200 else b"bad")
        # The Cyrillic city travels back as CP1251 bytes.
        self.assertEqual(c.field_list([("nick", "Reg1"), ("pw", "secret1"), ("label0", "0")])[1].split(b" ")[0],
                         b"$" + "Омск".encode("cp1251"))
        missing = c.raw([("nick", "Reg4"), ("pw", "secret1"), ("dater", "x")])
        self.assertEqual(missing, (400, b"bad"))

    def test_nick_is_unique_whatever_its_case(self):
        c = self.club
        self.assertEqual(c.register("Unique"), (200, b"ok"))
        self.assertEqual(c.register("UNIQUE", pw="other12"), (200, b"is"))
        self.assertEqual(c.register("unique"), (200, b"is"))
        # Both registrations of one new nick at once: exactly one wins.
        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            replies = list(pool.map(lambda i: c.register("Race1"), range(8)))
        self.assertEqual(sorted(r[1] for r in replies), [b"is"] * 7 + [b"ok"])

    def test_login_is_stamped_and_a_taken_nick_is_no_database_error(self):
        club = Club()
        try:
            self.assertEqual(club.register("Stamp"), (200, b"ok"))
            # 0 or 1 on both databases (psql prints a NULL as an empty line).
            stamped = "SELECT CASE WHEN last_login_at IS NULL THEN 0 ELSE 1 END FROM accounts WHERE nick = 'Stamp'"
            self.assertEqual(club.query(stamped), [(0,)])
            self.assertEqual(club.register("STAMP"), (200, b"is"))
            self.assertEqual(club.field_list([("nick", "Stamp"), ("pw", "wrong12"), ("label0", "0")])[1], b"no")
            self.assertEqual(club.query(stamped), [(0,)],
                             "a refused login is no login")
            self.assertEqual(club.field_list([("nick", "Stamp"), ("pw", "secret1"), ("label0", "0")])[0], 200)
            self.assertEqual(club.query(stamped), [(1,)])
        finally:
            club.close()
        self.assertNotIn("database:", club.log, "a taken nick is the normal course, not a fault")

    def test_club_sets_date_and_balances_itself(self):
        c = self.club
        self.assertEqual(c.register("Fresh"), (200, b"ok"))
        status, reply = c.field_list([("nick", "Fresh"), ("pw", "secret1"), ("label0", "0")])
        self.assertEqual(status, 200)
        fields = reply[1:].decode("cp1251").split(" ")
        self.assertEqual(len(fields), 12)
        self.assertEqual(fields[:5], ["Omsk", "Russia", "1-001", "W", "ann@mail.ru"])
        self.assertRegex(fields[5], r"^\d\d\.\d\d\.\d{4}$")
        self.assertNotEqual(fields[5], "01.01.2001")
        self.assertEqual(fields[6:], ["xxx", "xxx", "xxx", "0", "0", "0"])  # not the 5000 Vels it sent
        self.assertEqual(c.field_list([("nick", "Fresh"), ("pw", "secret1"), ("crdzorvan2best", "0")]),
                         (200, b"$0 0 0 0 0 0 0 #"))
        self.assertEqual(c.field_list([("nick", "Fresh"), ("pw", "secret1"), ("labelvelread", "0")]),
                         (200, b"$0$"))

    def test_password_requests_refuse_wrong_and_missing_passwords(self):
        c = self.club
        self.assertEqual(c.register("Guarded"), (200, b"ok"))
        requests = [
            ("read account", [("label0", "0")], "L"),
            ("read game record", [("crdzorvan2best", "0")], "L"),
            ("read points", [("labelvelread", "0")], "L"),
            ("transfer", [("labelveltransfer", "0"), ("to", "Fresh"), ("R04", "1")], "R"),
            ("save picture", [("labelphotosave", "0"), ("photo", "AAAA")], "L"),
        ]
        for name, fields, form in requests:
            send = c.field_list if form == "L" else c.raw
            with self.subTest(name):
                self.assertEqual(send([("nick", "Guarded"), ("pw", "wrong12")] + fields)[1],
                                 b"bad" if name == "save picture" else b"no")
                self.assertEqual(send([("nick", "Nobody"), ("pw", "secret1")] + fields)[1],
                                 b"bad" if name == "save picture" else b"no")
                self.assertEqual(send([("nick", "Guarded")] + fields), (400, b"bad"))

    def test_data_never_reads_as_a_marker(self):
        c = self.club
        self.assertEqual(c.register("Hanoi1", city="Hanoi", email="noname@x.vn",
                                    country=("Vietnam", "2-050")), (200, b"ok"))
        status, reply = c.field_list([("nick", "Hanoi1"), ("pw", "secret1"), ("label0", "0")])
        self.assertEqual(status, 200)
        self.assertTrue(reply.startswith(b"$Hanoi Vietnam 2-050 W noname@x.vn "), reply)

    def test_access_value_is_required_for_services_only(self):
        c = self.club
        for agent in (None, "", "curl/8.0", "grumtolaxvine"):
            with self.subTest(agent=agent):
                self.assertEqual(c.post("/accounts.php", b"label1=0", agent=agent), (403, b"bad"))
        self.assertEqual(c.get("/get_ip.php")[:2], (200, b"127.0.0.1"))
        status, page, _ = c.get("/news.php")
        self.assertEqual(status, 200)
        self.assertIn(b"VelNews00012", page)
        self.assertEqual(c.get("/pay.php?sum=100")[0], 200)
        self.assertEqual(c.get("/config.txt")[:2], (200, b""))

    def test_malformed_and_unknown_requests(self):
        c = self.club
        cases = [
            ("no action field", b"nick=Ann&pw=secret1", 400),
            ("empty body", b"", 400),
            ("retired save points", b"nick=Fresh&labelvelsave=0&R04=1000", 400),
            ("over-long body", b"label1=0&pad=" + b"x" * 17000, 400),
            ("broken escapes", b"nick=%&pw=%zz&label0=0", 200),
        ]
        for name, body, status in cases:
            with self.subTest(name):
                self.assertEqual(c.post("/accounts.php", body)[0], status)
        self.assertEqual(c.post("/nothing.php", b"label1=0")[0], 404)
        self.assertEqual(c.get("/accounts.php")[0], 404)  # services are POST only

    def test_callers_that_hang_up_do_not_stop_the_server(self):
        import socket
        import struct
        request = (b"POST /accounts.php HTTP/1.1\r\nHost: x\r\nUser-Agent: GrumTolaxVine\r\n"
                   b"Content-Length: 8\r\n\r\nlabel1=0")
        for _ in range(10):
            held = []
            for _ in range(100):
                s = socket.create_connection(("127.0.0.1", self.club.port), timeout=5)
                s.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                s.sendall(request)
                held.append(s)
            for s in held:
                s.close()  # a reset while the reply is being made
        self.assertEqual(self.club.raw([("label1", "0")])[0], 200)

    def test_count_accounts(self):
        c = self.club
        status, reply = c.raw([("label1", "0")])
        self.assertEqual(status, 200)
        before = int(reply[1:])
        self.assertEqual(c.register("Counted"), (200, b"ok"))
        self.assertEqual(c.raw([("label1", "0")]), (200, b"$%d" % (before + 1)))


def lenient(text):
    """The game's reading of a real: the first character that is not a blank, "-" or digit is the point."""
    out = list(text)
    for i, ch in enumerate(out):
        if not (ch in " -" or ch.isdigit()):
            out[i] = "."
            break
    return float("".join(out)) if out else 0.0


class RatedPlay:
    """The game's rated-match saves, for test cases that have a club."""

    def read(self, nick):
        status, reply = self.club.field_list([("nick", nick), ("pw", "secret1"), ("crdzorvan2best", "0")])
        self.assertEqual(status, 200)
        f = reply[1:].decode("cp1251").split(" ")
        return dict(kon=int(f[0]), best=int(f[1]), rating=lenient(f[2]), ses=int(f[3]), konl=int(f[4]),
                    score=int(f[5]), R1=f[6], R2=f[7])

    def save(self, nick, r, pw="secret1"):
        fields = [("nick", nick), ("pw", pw)] + [("crdzorvan2" + k, v if isinstance(v, str) else repr(v))
                                                 for k, v in (("kon", r["kon"]), ("best", r["best"]),
                                                              ("rating", r["rating"]), ("ses", r["ses"]),
                                                              ("konl", r["konl"]), ("score", r["score"]),
                                                              ("R1", r["R1"]), ("R2", r["R2"]))]
        return self.club.raw(fields)

    def play(self, nick, result):
        """One rated match as the game plays it: pessimistic start, then the finished record."""
        r = self.read(nick)
        k, rating = r["kon"], r["rating"]
        start = dict(r, kon=k + 1, rating=(k * (rating - k / 20) - 200) / (k + 1) + (k + 1) / 20, konl=0, score=0)
        self.assertEqual(self.save(nick, start), (200, b"ok"))
        self.assertEqual(self.save(nick, start), (200, b"ok"))  # a retry after a lost reply changes nothing
        s = self.read(nick)
        done = dict(s, rating=s["rating"] + (200 + result) / s["kon"])
        if r["konl"] + 1 == 20:
            done.update(best=max(r["best"], r["score"] + result), ses=r["ses"] + 1, konl=0, score=0)
        else:
            done.update(konl=r["konl"] + 1, score=r["score"] + result)
        self.assertEqual(self.save(nick, done), (200, b"ok"))
        self.assertEqual(self.save(nick, done), (200, b"ok"))


class GameRecords(RatedPlay, ClubCase):

    def test_a_cycle_of_twenty_matches(self):
        c = self.club
        self.assertEqual(c.register("Cycler"), (200, b"ok"))
        for _ in range(20):
            self.play("Cycler", 10)
        self.assertEqual(c.field_list([("nick", "Cycler"), ("pw", "secret1"), ("crdzorvan2best", "0")]),
                         (200, b"$20 200 11 1 0 0 0 #"))
        # The top list and the place follow the stored rating.
        self.assertEqual(c.register("Loser"), (200, b"ok"))
        self.play("Loser", -50)
        self.assertEqual(c.field_list([("crdzorvan2kon", "0")]),
                         (200, b"$1 Cycler Omsk Russia 1-001 W 11*$2 Loser Omsk Russia 1-001 W -49.95*"))
        for sent, place in (("11", b"$1"), ("10,5", b"$2"), ("-49.95", b"$2"), ("-100", b"$3"), ("5E-5", b"$2")):
            with self.subTest(rating=sent):
                self.assertEqual(c.raw([("crdzorvan2rating", sent)]), (200, place))
        self.assertEqual(c.raw([("crdzorvan2rating", "eleven")]), (400, b"bad"))

    def test_claims_the_club_did_not_compute_are_refused(self):
        c = self.club
        self.assertEqual(c.register("Cheater"), (200, b"ok"))
        fresh = self.read("Cheater")
        start = dict(fresh, kon=1, rating=-199.95)
        cases = [
            ("rating of its own choosing", dict(fresh, kon=1, rating=500)),
            ("two matches at once", dict(fresh, kon=2, rating=-199.95)),
            ("finish without a start", dict(fresh, rating=10)),
            ("start that keeps the cycle score", dict(start, score=40)),
            ("start that raises best", dict(start, best=999)),
        ]
        for name, claim in cases:
            with self.subTest(name):
                self.assertEqual(self.save("Cheater", claim), (400, b"bad"))
        self.assertEqual(self.save("Cheater", start), (200, b"ok"))
        s = self.read("Cheater")
        finishes = [
            ("result above the largest match total", dict(s, rating=s["rating"] + 393, konl=1, score=193)),
            ("result that is not whole", dict(s, rating=s["rating"] + 200.5, konl=1, score=0)),
            ("score that does not match the rating", dict(s, rating=s["rating"] + 210, konl=1, score=99)),
            ("wrong password", None),
        ]
        for name, claim in finishes:
            with self.subTest(name):
                if claim is None:
                    self.assertEqual(self.save("Cheater", dict(s, rating=s["rating"] + 210, konl=1, score=10),
                                               pw="wrong12"), (200, b"no"))
                else:
                    self.assertEqual(self.save("Cheater", claim), (400, b"bad"))
        self.assertEqual(self.save("Cheater", dict(s, rating=s["rating"] + 210, konl=1, score=10)), (200, b"ok"))
        self.assertEqual(self.save("Cheater", dict(s, rating="x")), (400, b"bad"))


class Vels(ClubCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        for nick in ("Payer", "Payee", "Racer", "Sink"):
            assert cls.club.register(nick) == (200, b"ok")

    def balance(self, nick):
        return self.club.field_list([("nick", nick), ("pw", "secret1"), ("labelvelread", "0")])

    def transfer(self, to, amount, nick="Payer", pw="secret1"):
        return self.club.raw([("nick", nick), ("pw", pw), ("labelveltransfer", "0"), ("to", to), ("R04", amount)])

    def test_transfer_moves_vels_or_nothing(self):
        c = self.club
        self.assertEqual(c.credit("payer", 100), (0, "100"))
        self.assertEqual(c.credit("Nobody", 5)[0], 1)
        self.assertEqual(c.credit("Payer", -1000)[0], 1)  # never below 0
        cases = [
            ("amount 0", "Payee", "0", (400, b"bad")),
            ("negative amount", "Payee", "-5", (400, b"bad")),
            ("amount that is no number", "Payee", "ten", (400, b"bad")),
            ("to oneself", "PAYER", "5", (400, b"bad")),
            ("to nobody", "Nobody", "5", (200, b"to")),
            ("more than the balance", "Payee", "101", (200, b"lo")),
            ("wrong password", "Payee", "5", (200, b"no")),
            ("within the balance", "payee", "30", (200, b"ok")),
        ]
        for name, to, amount, reply in cases:
            with self.subTest(name):
                pw = "wrong12" if name == "wrong password" else "secret1"
                self.assertEqual(self.transfer(to, amount, pw=pw), reply)
        self.assertEqual(self.balance("Payer"), (200, b"$70$"))
        self.assertEqual(self.balance("Payee"), (200, b"$30$"))
        ledger = c.query(
            "SELECT a.nick, l.delta, l.reason FROM vels_ledger l JOIN accounts a ON a.id = l.account_id "
            "ORDER BY l.id")
        self.assertEqual(ledger, [("Payer", 100, "admin"), ("Payer", -30, "transfer"), ("Payee", 30, "transfer")])

    def test_transfers_at_once_never_overdraw(self):
        c = self.club
        self.assertEqual(c.credit("Racer", 100), (0, "100"))
        with concurrent.futures.ThreadPoolExecutor(12) as pool:
            replies = list(pool.map(lambda i: self.transfer("Sink", "10", nick="Racer"), range(24)))
        self.assertEqual(sorted(r[1] for r in replies), [b"lo"] * 14 + [b"ok"] * 10)
        self.assertEqual(self.balance("Racer"), (200, b"$0$"))
        self.assertEqual(self.balance("Sink"), (200, b"$100$"))


def jpeg(width, height, fmt="jpg"):
    folder = tempfile.mkdtemp(prefix="club-pic-")
    path = os.path.join(folder, "p." + fmt)
    subprocess.run(["convert", "-size", "%dx%d" % (width, height), "gradient:red-blue", path], check=True)
    with open(path, "rb") as f:
        data = f.read()
    shutil.rmtree(folder)
    return data


class Profiles(ClubCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        assert cls.club.register("Writer") == (200, b"ok")
        assert cls.club.register("Blank") == (200, b"ok")

    NAMES = ["namei", "name2", "about", "telephone", "emailo", "website", "skype", "ok", "vk", "telegram",
             "facebook", "twitter", "instagramm", "youtube"]

    def save(self, values, pw="secret1"):
        return self.club.raw([("nick", "Writer"), ("pw", pw), ("labelinfosave", "0")] + list(zip(self.NAMES, values)))

    def test_profile_round_trip_keeps_records_whole(self):
        c = self.club
        self.assertEqual(c.field_list([("nick", "Blank"), ("labelinforead", "0")]),
                         (200, b"$" + b"~".join([b"#"] * 14)))
        values = ["Анна", "#", "likes ~ $cards* and\r\nmore", "+7 900 1", "a@b.c", "http://x.org/?a=1&b=50%",
                  "'; DROP TABLE accounts; --", "", "vk", "tg", "f" * 60, "t", "i", "y"]
        self.assertEqual(self.save(values), (200, b"ok"))
        status, reply = c.field_list([("nick", "writer"), ("labelinforead", "0")])
        self.assertEqual(status, 200)
        fields = reply[1:].decode("cp1251").split("~")
        self.assertEqual(fields, ["Анна", "#", "likes _ _cards_ and__more", "+7 900 1", "a@b.c",
                                  "http://x.org/?a=1&b=50%", "'; DROP TABLE accounts; --", "#", "vk", "tg", "f" * 60,
                                  "t", "i", "y"])
        self.assertEqual(c.raw([("label1", "0")]), (200, b"$2"))  # the table is still there
        self.assertEqual(c.field_list([("nick", "Nobody"), ("labelinforead", "0")]), (200, b"no"))

    def test_profile_limits_and_password(self):
        values = ["#"] * 14
        cases = [
            ("name of 21", 0, "n" * 21, 400),
            ("name of 20", 0, "n" * 20, 200),
            ("telephone of 21", 3, "1" * 21, 400),
            ("facebook of 61", 10, "f" * 61, 400),
            ("about of 51", 2, "a" * 51, 400),
        ]
        for name, index, text, status in cases:
            with self.subTest(name):
                v = list(values)
                v[index] = text
                self.assertEqual(self.save(v)[0], status)
        self.assertEqual(self.save(values, pw="wrong12"), (200, b"no"))
        self.assertEqual(self.save(values[:13]), (400, b"bad"))

    def test_pictures(self):
        c = self.club
        good = jpeg(200, 250)
        cases = [
            ("wrong size", base64.b64encode(jpeg(201, 250)).decode(), 400),
            ("not a JPEG", base64.b64encode(jpeg(200, 250, "png")).decode(), 400),
            ("not base64", "!!!!", 400),
            ("empty", "", 400),
        ]
        for name, photo, status in cases:
            with self.subTest(name):
                self.assertEqual(c.field_list([("nick", "Writer"), ("pw", "secret1"), ("labelphotosave", "0"),
                                               ("photo", photo)])[0], status)
        self.assertEqual(c.get("/avatars/Writer.jpg")[0], 404)
        self.assertEqual(c.field_list([("nick", "Writer"), ("pw", "secret1"), ("labelphotosave", "0"),
                                       ("photo", base64.b64encode(good).decode())]), (200, b"ok"))
        for path in ("/avatars/Writer.jpg", "/avatars/writer.jpg"):
            self.assertEqual(c.get(path), (200, good, "image/jpeg"))
        for path in ("/avatars/Writer", "/avatars/..%2Fclub.sqlite.jpg", "/avatars/Nobody.jpg"):
            with self.subTest(path):
                self.assertEqual(c.get(path)[0], 404)


class Limits(unittest.TestCase):
    def setUp(self):
        self.club = Club()

    def tearDown(self):
        self.club.close()

    def test_password_guessing_is_stopped(self):
        c = self.club
        self.assertEqual(c.register("Target"), (200, b"ok"))
        for i in range(10):
            self.assertEqual(c.field_list([("nick", "Target"), ("pw", "guess%03d" % i), ("label0", "0")]),
                             (200, b"no"))
        # From now on even the right password waits for the next minute.
        self.assertEqual(c.field_list([("nick", "Target"), ("pw", "secret1"), ("label0", "0")]), (429, b"bad"))

    def test_registration_floods_are_stopped(self):
        c = self.club
        replies = [c.register("Flood%d" % i)[0] for i in range(31)]
        self.assertEqual(replies, [200] * 30 + [429])

    def test_chat_floods_are_stopped(self):
        c = self.club

        def say(i):
            return c.raw([("gid", "100"), ("nick", "Chatty"), ("city", "Omsk"), ("country", "1-001"),
                          ("score", "1"), ("R7", "M"), ("R8", "5.7f"), ("R9", "#"), ("R10", "m%d" % i)],
                         path="/records.php", tail=b"*")
        replies = [say(i) for i in range(21)]
        self.assertEqual(replies[:20], [(200, b"$%d" % n) for n in range(1, 21)])
        self.assertEqual(replies[20], (429, b"bad"))
        # The world lists count apart from the chat.
        self.assertEqual(c.raw([("gid", "60"), ("nick", "Chatty"), ("city", "Omsk"), ("country", "1-001"),
                                ("score", "5"), ("R7", "M"), ("R8", "5.7f"), ("R9", "#"), ("R10", "#")],
                               path="/records.php", tail=b"*"), (200, b"$1"))


class Instances(RatedPlay, unittest.TestCase):
    """Two server processes on one database, as behind a load balancer: nothing either keeps to
    itself may decide an answer."""

    def setUp(self):
        self.club = self.a = Club()
        self.b = Club(database_of=self.a)

    def tearDown(self):
        self.b.close()
        self.a.close()

    def login(self, club, pw):
        return club.field_list([("nick", "Roamer"), ("pw", pw), ("label0", "0")])

    def test_accounts_and_passwords_hold_across_instances(self):
        a, b = self.a, self.b
        self.assertEqual(a.register("Roamer"), (200, b"ok"))
        for club in (b, a, b):  # each instance has checked the password once and remembers it
            status, reply = self.login(club, "secret1")
            self.assertEqual(status, 200)
            self.assertTrue(reply.startswith(b"$"), reply)
        out = subprocess.run([SERVER, *a.db_args, "--admin-password", "Roamer"], input="fresh99\n",
                             capture_output=True, text=True, timeout=60)
        self.assertEqual(out.returncode, 0, out.stderr)
        for club in (b, a):
            self.assertEqual(self.login(club, "secret1"), (200, b"no"))
            self.assertTrue(self.login(club, "fresh99")[1].startswith(b"$"))

    def test_chat_through_both_has_one_numbering(self):
        def send(i):
            club = (self.a, self.b)[i % 2]
            return club.raw([("gid", "100"), ("nick", "Talker"), ("city", "Omsk"), ("country", "1-001"),
                             ("score", "1"), ("R7", "M"), ("R8", "5.7f"), ("R9", "#"), ("R10", "m%d" % i)],
                            path="/records.php", tail=b"*")
        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            replies = list(pool.map(send, range(16)))
        self.assertEqual(sorted(int(r[1][1:]) for r in replies), list(range(1, 17)))
        lists = [club.field_list([("gid", "100")], path="/records.php") for club in (self.a, self.b)]
        self.assertEqual(lists[0], lists[1])
        numbers = [int(r.split(b" ")[2]) for r in lists[0][1].split(b"*") if r]
        self.assertEqual(numbers, list(range(16, 6, -1)))

    def test_a_finish_sent_through_both_at_once_counts_once(self):
        a, b = self.a, self.b
        self.assertEqual(a.register("Roamer"), (200, b"ok"))
        fresh = self.read("Roamer")
        start = dict(fresh, kon=1, rating=-199.95)
        self.assertEqual(self.save("Roamer", start), (200, b"ok"))
        s = self.read("Roamer")
        done = dict(s, rating=s["rating"] + 230 / s["kon"], konl=1, score=30)

        def finish(club):
            self.club = club
            return self.save("Roamer", done)
        for _ in range(2):  # the game's "Repeat?" may send the same record again
            with concurrent.futures.ThreadPoolExecutor(2) as pool:
                self.assertEqual(list(pool.map(finish, (a, b))), [(200, b"ok")] * 2)
        self.club = b
        after = self.read("Roamer")
        self.assertEqual((after["kon"], after["konl"], after["score"]), (1, 1, 30))
        # Match statistics of two players through the two instances at once: both are counted.
        report = [("gid", "60")] + [("R%d" % i, v) for i, v in
                                    enumerate(["1", "0", "30", "0", "0", "0"] + ["0"] * 6, 1)]
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            self.assertEqual(list(pool.map(lambda c: c.raw(report, path="/stats.php"), (a, b))),
                             [(200, b"ok")] * 2)
        status, stats = b.field_list([("gid", "60")], path="/stats.php")
        self.assertEqual(stats.split(b" ")[4:7], [b"2", b"0", b"60"])


class Process(unittest.TestCase):
    def test_ports_restart_and_stored_secrets(self):
        folder = tempfile.mkdtemp(prefix="club-config-")
        config = os.path.join(folder, "config.txt")
        with open(config, "w") as f:
            f.write("CTGamesPause=1\n")
        club = Club("--config-file", config)
        try:
            import socket
            for table in range(1, 11):
                socket.create_connection(("127.0.0.1", club.table_base + table), timeout=5).close()
            self.assertEqual(club.get("/config.txt")[:2], (200, b"CTGamesPause=1\n"))
            self.assertEqual(club.register("Keeper", pw="secret1"), (200, b"ok"))
            club.stop()
            club.start()  # the same file, migrated once already
            self.assertEqual(club.field_list([("nick", "Keeper"), ("pw", "secret1"), ("label0", "0")])[0], 200)
            self.assertNotIn(b"secret1", club.stored_bytes())
            self.assertEqual(club.query("SELECT length(pw_hash), length(pw_salt), pw_iterations FROM accounts"),
                             [(32, 16, 1000)])
        finally:
            club.close()
            shutil.rmtree(folder)

    def test_https_with_the_given_certificate(self):
        import ssl
        folder = tempfile.mkdtemp(prefix="club-tls-")
        cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "1", "-subj", "/CN=127.0.0.1"], check=True, capture_output=True)
        club = Club("--tls-cert", cert, "--tls-key", key)
        try:
            context = ssl.create_default_context(cafile=cert)
            context.check_hostname = False
            conn = http.client.HTTPSConnection("127.0.0.1", club.port, timeout=30, context=context)
            conn.request("POST", "/accounts.php", body=b"label1=0", headers={"User-Agent": ACCESS})
            reply = conn.getresponse()
            self.assertEqual((reply.status, reply.read()), (200, b"$0"))
            conn.close()
            with self.assertRaises(Exception):  # no plain HTTP on the same port
                club.get("/get_ip.php")
        finally:
            club.close()
        out = subprocess.run([SERVER, "--db", os.path.join(folder, "club.sqlite"), "--http-port", "0",
                              "--table-base-port", "0", "--tls-cert", key, "--tls-key", cert],
                             capture_output=True, timeout=30)
        self.assertNotEqual(out.returncode, 0)  # certificate and key swapped
        shutil.rmtree(folder)

    def test_bad_options_fail_cleanly(self):
        folder = tempfile.mkdtemp(prefix="club-options-")
        cases = (["--http-port", "70000"], ["--bind", "not-an-address"], ["--db-driver", "QNONE"],
                 ["--db", os.path.join(folder, "missing", "club.sqlite")], ["--admin-credit", "Nobody", "x"])
        for args in cases:
            with self.subTest(args=args):
                out = subprocess.run([SERVER, "--db", os.path.join(folder, "club.sqlite"), "--http-port", "0",
                                      "--table-base-port", "0"] + args, capture_output=True, timeout=30)
                self.assertNotEqual(out.returncode, 0)
                self.assertIn(b"zorvan-club-server:", out.stderr)
        shutil.rmtree(folder)


class WorldLists(ClubCase):

    def submit(self, gid, nick, score, city="Omsk", country="1-001", r7="M", r9="#", r10="#", pw=None):
        fields = [("gid", str(gid)), ("nick", nick)] + ([("pw", pw)] if pw else []) + [
            ("city", city), ("country", country), ("score", str(score)), ("R7", r7), ("R8", "5.7f"),
            ("R9", r9), ("R10", r10)]
        return self.club.raw(fields, path="/records.php", tail=b"*")

    def top(self, gid):
        return self.club.field_list([("gid", str(gid))], path="/records.php")

    def test_entries_rank_by_score_then_arrival(self):
        c = self.club
        self.assertEqual(self.top(160), (200, b""))  # an empty list is an empty body
        for nick, score, place in (("Ann", 300, b"$1"), ("Bob", 500, b"$1"), ("Cid", 300, b"$3"),
                                   ("Ann", -40, b"$4"), ("Dan", 3840, b"$1")):
            with self.subTest(nick=nick, score=score):
                self.assertEqual(self.submit(160, nick, score), (200, place))
        status, reply = self.top(160)
        self.assertEqual(status, 200)
        rows = [r.split(b" ") for r in reply.split(b"*") if r]
        self.assertEqual([(r[0], r[2], r[3]) for r in rows],
                         [(b"$1", b"3840", b"Dan"), (b"$2", b"500", b"Bob"), (b"$3", b"300", b"Ann"),
                          (b"$4", b"300", b"Cid"), (b"$5", b"-40", b"Ann")])
        self.assertEqual(rows[0][4:], [b"1-001", b"Omsk", b"M", b"5.7f", b"#", b"#"])
        self.assertEqual(c.field_list([("rgid", "160")], path="/records.php"), (200, b"$5"))
        self.assertEqual(c.field_list([("rgid", "60")], path="/records.php"), (200, b"$0"))
        # Own entries carry their places in the whole list.
        status, own = c.raw([("gid", "160"), ("nick", "Ann"), ("city", "Omsk")], path="/records.php")
        self.assertEqual([r.split(b" ")[:3] for r in own.split(b"*") if r],
                         [[b"$3", rows[2][1], b"300"], [b"$5", rows[4][1], b"-40"]])

    def test_submissions_that_are_refused(self):
        cases = [
            ("score beyond twenty matches", dict(gid=60, nick="Eve", score=3841)),
            ("unknown list", dict(gid=61, nick="Eve", score=5)),
            ("nick that fails its check", dict(gid=60, nick="E v", score=5)),
            ("city that fails its check", dict(gid=60, nick="Eve", score=5, city="X")),
            ("score that is no number", dict(gid=60, nick="Eve", score="5x")),
            ("account list without password", dict(gid=360, nick="Eve", score=5)),
        ]
        for name, args in cases:
            with self.subTest(name):
                self.assertEqual(self.submit(**args), (400, b"bad"))
        self.assertEqual(self.top(61), (400, b"bad"))

    def test_texts_cannot_break_the_list(self):
        self.assertEqual(self.submit(60, "Txt", 7, r9="12.05.2024 13:45", r10="a b$c*d~e"), (200, b"$1"))
        status, reply = self.top(60)
        self.assertTrue(reply.endswith(b"*"))
        fields = reply[:-1].split(b" ")
        self.assertEqual(fields[0], b"$1")
        self.assertEqual(fields[2:], [b"7", b"Txt", b"1-001", b"Omsk", b"M", b"5.7f", b"12.05.2024_13_45",
                                      b"a_b_c_d_e"])

    def test_chat_numbers_come_from_the_club(self):
        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            replies = list(pool.map(lambda i: self.submit(100, "Talker", 1, r10="hello%d" % i), range(12)))
        self.assertEqual(sorted(int(r[1][1:]) for r in replies), list(range(1, 13)))
        status, reply = self.top(100)
        numbers = [int(r.split(b" ")[2]) for r in reply.split(b"*") if r]
        self.assertEqual(numbers, list(range(12, 2, -1)))  # the ten newest


class AccountList(RatedPlay, ClubCase):
    """A completed rated cycle enters the account list once, with the score the club recorded."""

    def test_cycle_entry_and_reward(self):
        c = self.club
        self.assertEqual(c.register("Cycler"), (200, b"ok"))
        for _ in range(20):
            self.play("Cycler", 10)

        def enter(score, pw="secret1"):
            return c.raw([("gid", "360"), ("nick", "Cycler"), ("pw", pw), ("city", "Elsewhere"),
                          ("country", "USA"), ("score", str(score)), ("R7", "W"), ("R8", "5.7f"), ("R9", "#"),
                          ("R10", "#")], path="/records.php", tail=b"*")

        self.assertEqual(enter(200, pw="wrong12"), (200, b"no"))
        self.assertEqual(enter(3000), (400, b"bad"))  # not the score the club recorded
        self.assertEqual(enter(200), (200, b"$1"))
        self.assertEqual(enter(200), (400, b"bad"))  # once per cycle
        self.assertEqual(c.field_list([("nick", "Cycler"), ("pw", "secret1"), ("labelvelread", "0")]),
                         (200, b"$25$"))
        status, reply = c.field_list([("gid", "360")], path="/records.php")
        self.assertEqual(reply.split(b" ")[2:7], [b"200", b"Cycler", b"Russia", b"Omsk", b"W"])


class Statistics(ClubCase):

    def stats(self, fields):
        return self.club.raw(fields, path="/stats.php")

    def read(self):
        return self.club.field_list([("gid", "60")], path="/stats.php")

    def test_counters(self):
        self.assertEqual(self.read(), (200, b"$0 0 0 # 0 0 0 0 0 0 0 0 0 0 0 0 0 #"))
        match = [("gid", "60")] + [("R%d" % i, v) for i, v in enumerate(
            ["1", "1", "150", "0", "0", "0", "0", "0", "0", "0", "0", "0"], 1)]
        cases = [
            ("start", [("gid", "60"), ("stat1", "1"), ("stat2", "1")], (200, b"ok")),
            ("second start", [("gid", "60"), ("stat1", "1"), ("stat2", "0")], (200, b"ok")),
            ("like", [("gid", "60"), ("stat3", "1"), ("stat4", "Fan")], (200, b"ok")),
            ("match", match, (200, b"ok")),
            ("start counted twice", [("gid", "60"), ("stat1", "2"), ("stat2", "0")], (400, b"bad")),
            ("like of a bad nick", [("gid", "60"), ("stat3", "1"), ("stat4", "F n")], (400, b"bad")),
            ("like counted twice", [("gid", "60"), ("stat3", "2"), ("stat4", "Fan")], (400, b"bad")),
            ("total above the largest", [(n, "193" if n == "R3" else v) for n, v in match], (400, b"bad")),
            ("unused counter", [(n, "1" if n == "R12" else v) for n, v in match], (400, b"bad")),
            ("missing counter", match[:-1], (400, b"bad")),
            ("another game", [("gid", "160"), ("stat1", "1"), ("stat2", "0")], (400, b"bad")),
        ]
        for name, fields, reply in cases:
            with self.subTest(name):
                self.assertEqual(self.stats(fields), reply)
        self.assertEqual(self.read(), (200, b"$2 1 1 Fan 1 1 150 0 0 0 0 0 0 0 0 0 0 #"))


class Tables(ClubCase):
    options = ("--welcome", "Play well, friends")

    def test_tables_read_empty_while_nobody_sits(self):
        c = self.club
        status, reply = c.field_list([("readtable10", "60"), ("gid", "60")], path="/tables.php")
        self.assertEqual(status, 200)
        records = [r for r in reply.split(b"*") if r]
        self.assertEqual(len(records), 10)
        for t, record in enumerate(records, 1):
            fields = record[1:].split(b" ")
            self.assertEqual(len(fields), 22)
            self.assertEqual(fields[:6], [b"%d" % t, b"127.0.0.1", b"%d" % (c.table_base + t), b"2", b"0", b"#"])
            self.assertEqual(fields[6:14], [b"X", b"0", b"0", b"0", b"X", b"X", b"X", b"X"])
            self.assertEqual(fields[14:], fields[6:14])
        self.assertEqual(c.field_list([("serverinforead", "0"), ("gid", "60")], path="/tables.php"),
                         (200, b"$Y Play_well,_friends"))
        cases = [
            ("read seat", c.field_list, [("readclient2", "0"), ("gid", "60"), ("num", "10")], (200, b"$X 0 0 0 X X X X")),
            ("read seat of table 11", c.field_list, [("readclient1", "0"), ("gid", "60"), ("num", "11")], (400, b"bad")),
            ("a seat for an unknown account", c.raw, [("clienton1", "0"), ("gid", "60"), ("num", "3"), ("can", "1"),
                                    ("nick1", "Ann"), ("pw", "secret1")], (200, b"no")),
            ("unknown seat action", c.raw, [("clienton1", "0"), ("gid", "60"), ("num", "3"), ("can", "3")], (400, b"bad")),
            ("another game", c.field_list, [("readtable10", "61"), ("gid", "61")], (400, b"bad")),
        ]
        for name, send, fields, reply in cases:
            with self.subTest(name):
                self.assertEqual(send(fields, path="/tables.php"), reply)

    def test_tournament_lists(self):
        c = self.club
        for nick in ("Tina", "Toni", "Tess"):
            self.assertEqual(c.register(nick), (200, b"ok"))
        self.assertEqual(c.raw([("readrating60", "0"), ("nick", "Tina")], path="/tables.php"), (200, b"$0 0 0"))
        self.assertEqual(c.field_list([("top10s60", "0"), ("nick", "z")], path="/tables.php"), (200, b""))
        # Results as the table server records them (score, rating, matches); Tess never finished one.
        for score, rating, kon, nick in [(50, 7, 3, "Tina"), (80, 5, 2, "Toni"), (99, 9, 0, "Tess")]:
            c.query("INSERT INTO tournament_players (account_id, score, rating, kon, updated_at) "
                    "SELECT id, %d, %d, %d, '2026-01-01' FROM accounts WHERE nick = '%s'" % (score, rating, kon, nick))
        cases = [
            ("own rating", c.raw, [("readrating60", "0"), ("nick", "tina")], b"$50 7 3"),
            ("own rating of nobody", c.raw, [("readrating60", "0"), ("nick", "Nobody")], b"no"),
            ("top ten by score", c.field_list, [("top10s60", "0"), ("nick", "z")],
             b"$1 Toni Omsk 1-001 W 80*$2 Tina Omsk 1-001 W 50*"),
            ("top ten by rating", c.field_list, [("top10r60", "0"), ("nick", "z")],
             b"$1 Tina Omsk 1-001 W 7*$2 Toni Omsk 1-001 W 5*"),
            ("top ten by matches", c.field_list, [("top10k60", "0"), ("nick", "z")],
             b"$1 Tina Omsk 1-001 W 3*$2 Toni Omsk 1-001 W 2*"),
            ("place by score", c.raw, [("places60", "0"), ("score1", "60")], b"$2"),
            ("place by rating", c.raw, [("placer60", "0"), ("rating1", "7")], b"$1"),
            ("place by matches", c.raw, [("placek60", "0"), ("kon1", "0")], b"$3"),
        ]
        for name, send, fields, reply in cases:
            with self.subTest(name):
                self.assertEqual(send(fields, path="/tables.php"), (200, reply))
        self.assertEqual(c.raw([("placer60", "0"), ("rating1", "x")], path="/tables.php"), (400, b"bad"))


class Media(unittest.TestCase):
    """The radio's station list, the packs and the music player's folder, served from --media-dir."""

    @classmethod
    def setUpClass(cls):
        cls.media = tempfile.mkdtemp(prefix="club-media-")
        os.makedirs(os.path.join(cls.media, "musik"))
        cls.stations = "RUS#AVTORAD#\xc0\xe2\xf2\xee#Russian Federation#http://h/a.mp3#L\r\n".encode("latin-1")
        with open(os.path.join(cls.media, "VelRadio.rad"), "wb") as f:
            f.write(cls.stations)
        cls.song = bytes(range(256)) * 40
        for name, data in (("Big_Band~Blue_Moon.mp3", cls.song), ("notes.txt", b"x"),
                           ("NoTilde.mp3", b"x"), (".hidden~x.mp3", b"x")):
            with open(os.path.join(cls.media, "musik", name), "wb") as f:
                f.write(data)
        with open(os.path.join(cls.media, "secret~x.mp3"), "wb") as f:
            f.write(b"outside the music folder")
        os.makedirs(os.path.join(cls.media, "adv"))
        cls.adv = "SecAdv0000=004##SecAdv001N=Игра##".encode("utf-8")
        with open(os.path.join(cls.media, "VelAdv.txt"), "wb") as f:
            f.write(cls.adv)
        cls.tile = b"\x89PNG\r\n\x1a\n" + bytes(100)
        for name, data in (("game-1.png", cls.tile), ("notes.txt", b"x")):
            with open(os.path.join(cls.media, "adv", name), "wb") as f:
                f.write(data)
        with open(os.path.join(cls.media, "secret.png"), "wb") as f:
            f.write(b"outside the adv folder")
        cls.pack = b"PK\x05\x06" + bytes(18) + bytes(range(256)) * 300
        with open(os.path.join(cls.media, "VelCards06A.dll"), "wb") as f:
            f.write(cls.pack)
        with open(os.path.join(cls.media, "Zorvan2.clb"), "wb") as f:
            f.write(b"not a pack")
        os.makedirs(os.path.join(cls.media, "VelCGraph1.dll"))
        os.makedirs(os.path.join(cls.media, "sub"))
        with open(os.path.join(cls.media, "sub", "VelBackG03.dll"), "wb") as f:
            f.write(b"below the media folder")
        cls.club = Club("--media-dir", cls.media)
        cls.bare = Club()

    @classmethod
    def tearDownClass(cls):
        cls.club.close()
        cls.bare.close()
        shutil.rmtree(cls.media, ignore_errors=True)

    def test_station_list_playlist_and_song(self):
        status, body, _ = self.club.get("/downloads/progr/cards/VelRadio.rad")
        self.assertEqual((status, body), (200, self.stations))
        status, body, _ = self.club.get("/musik/_playlist.html")
        self.assertEqual(status, 200)
        self.assertEqual(body.decode("utf-8").split(), ["Big_Band~Blue_Moon.mp3"])
        status, body, kind = self.club.get("/musik/Big_Band~Blue_Moon.mp3")
        self.assertEqual((status, body, kind), (200, self.song, "audio/mpeg"))

    def test_only_songs_of_the_music_folder(self):
        for path in ("/musik/notes.txt", "/musik/NoTilde.mp3", "/musik/.hidden~x.mp3",
                     "/musik/..%2Fsecret~x.mp3", "/musik/%2E%2E%2Fsecret~x.mp3",
                     "/musik/missing~x.mp3", "/musik/sub%2Fdir~x.mp3"):
            self.assertEqual(self.club.get(path)[0], 404, path)

    def test_advertising_document_and_tile_pictures(self):
        status, body, kind = self.club.get("/adv/VelAdv.txt")
        self.assertEqual((status, body, kind), (200, self.adv, "text/plain; charset=utf-8"))
        status, body, kind = self.club.get("/adv/game-1.png")
        self.assertEqual((status, body, kind), (200, self.tile, "image/png"))

    def test_only_pictures_of_the_adv_folder(self):
        for path in ("/adv/notes.txt", "/adv/..%2Fsecret.png", "/adv/%2E%2E%2Fsecret.png",
                     "/adv/missing.png", "/adv/.png", "/adv/sub%2Fgame-1.png"):
            self.assertEqual(self.club.get(path)[0], 404, path)

    def test_pack_download(self):
        status, body, kind = self.club.get("/downloads/progr/cards/VelCards06A.dll")
        self.assertEqual((status, body, kind), (200, self.pack, "application/zip"))

    def test_only_pack_files_of_the_media_folder(self):
        for name in ("Zorvan2.clb", "VelCGraph1.dll", "VelCards06B.dll", "..%2FVelCards06A.dll",
                     "sub%2FVelBackG03.dll", "%2E%2E%2Fsecret.png", "VelCards06A.dll.zip",
                     ".dll", "Vel.dll", "Vel%00.dll"):
            path = "/downloads/progr/cards/" + name
            self.assertEqual(self.club.get(path)[0], 404, path)

    def test_nothing_without_a_media_folder(self):
        for path in ("/downloads/progr/cards/VelRadio.rad", "/downloads/progr/cards/VelCards06A.dll",
                     "/musik/_playlist.html",
                     "/musik/Big_Band~Blue_Moon.mp3", "/adv/VelAdv.txt", "/adv/game-1.png"):
            self.assertEqual(self.bare.get(path)[0], 404, path)


if __name__ == "__main__":
    unittest.main(verbosity=1)
