#!/usr/bin/env python3
"""The club server as its operator runs it: the configuration file, the request log, the
operator's port (/healthz, /metrics, never on the club's port), the stop on SIGTERM and the
certificate read again on SIGHUP. Real processes, sockets and databases throughout."""
import collections
import http.client
import os
import re
import shutil
import signal
import socket
import sqlite3
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import club_server_test as club  # takes the server path from the command line

REQUEST_LINE = re.compile(r"^\S+Z request id=([0-9a-f]{16}) from=(\S+) family=(\S+) status=(\d+) ms=[\d.]+$",
                          re.M)


def admin_get(c, path, timeout=30):
    conn = http.client.HTTPConnection("127.0.0.1", c.admin_port, timeout=timeout)
    try:
        conn.request("GET", path)
        reply = conn.getresponse()
        return reply.status, reply.read().decode()
    finally:
        conn.close()


def samples(text, name):
    """{labels: value} of one metric in the text format."""
    found = {}
    for line in text.splitlines():
        m = re.fullmatch(re.escape(name) + r"(?:\{(.*)\})? (\S+)", line)
        if m:
            labels = tuple(sorted(re.findall(r'(\w+)="([^"]*)"', m.group(1) or "")))
            found[labels] = float(m.group(2))
    return found


def write_config(folder, text):
    path = os.path.join(folder, "club.conf")
    with open(path, "w") as f:
        f.write(text)
    return path


class ConfigFile(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="club-conf-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def test_settings_apply_and_the_command_line_wins(self):
        document = os.path.join(self.folder, "config.txt")
        with open(document, "w") as f:
            f.write("CTGamesPause=1\n")
        path = write_config(self.folder, "# the club\n\nnews-number = 5\n  config-file=%s  \n"
                                         "welcome = Hello there, players\n" % document)
        cases = [("file only", (), b"VelNews00005"),
                 ("command line after", ("--news-number", "7"), b"VelNews00007"),
                 ("command line before", ("--news-number", "7", "--config", path), b"VelNews00007")]
        for name, extra, news in cases:
            with self.subTest(name):
                args = extra if "--config" in extra else ("--config", path) + extra
                c = club.Club(*args)
                try:
                    self.assertIn(news, c.get("/news.php")[1])
                    self.assertEqual(c.get("/config.txt")[:2], (200, b"CTGamesPause=1\n"))
                finally:
                    c.close()

    def test_bad_files_are_refused_with_their_line(self):
        cases = [("unknown key", "news-number = 1\nnews-numbr = 2\n", ":2: unknown key"),
                 ("no value", "# x\nwelcome\n", ":2: not"),
                 ("a one-off command", "admin-credit = Ann\n", ":1: unknown key"),
                 ("itself", "config = other.conf\n", ":1: unknown key"),
                 ("a value out of range", "move-seconds = 0\n", "out of range")]
        for name, text, message in cases:
            with self.subTest(name):
                path = write_config(self.folder, text)
                out = subprocess.run([club.SERVER, "--config", path, "--db", os.path.join(self.folder, "c.sqlite"),
                                      "--http-port", "0", "--table-base-port", "0"],
                                     capture_output=True, text=True, timeout=30)
                self.assertNotEqual(out.returncode, 0)
                self.assertIn(message, out.stderr)
        out = subprocess.run([club.SERVER, "--config", os.path.join(self.folder, "missing.conf")],
                             capture_output=True, text=True, timeout=30)
        self.assertNotEqual(out.returncode, 0)
        self.assertIn("cannot read", out.stderr)


class CountsAndLog(club.ClubCase):
    """A scripted session: the counters and the log lines equal the requests made."""

    def request_id(self, method, path, body=b"", to=None):
        conn = http.client.HTTPConnection("127.0.0.1", (to or self.club).port, timeout=30)
        conn.request(method, path, body=body, headers={"User-Agent": club.ACCESS,
                                                       "Content-Type": "application/x-www-form-urlencoded"})
        reply = conn.getresponse()
        reply.read()
        conn.close()
        return reply.status, reply.getheader("X-Request-Id")

    def test_session(self):
        c = self.club
        made = collections.Counter()
        ids = {}

        def send(family, method, path, body=b""):
            status, rid = self.request_id(method, path, body)
            made[(family, str(status))] += 1
            self.assertNotIn(rid, ids)
            ids[rid] = (family, status)
            return status

        for _ in range(3):
            send("news", "GET", "/news.php")
        send("address", "GET", "/get_ip.php")
        send("unknown", "GET", "/nothing.php")
        for nick in ("Met1", "Met2"):
            self.assertEqual(send("register", "POST", "/accounts.php", club.Club.register_body(nick)), 200)
        # Ten wrong passwords a minute for one nick from one address, then the throttle refuses.
        wrong = b"nick=Met1&pw=wrong12&label0=0"
        statuses = [send("read_account", "POST", "/accounts.php", wrong) for _ in range(12)]
        self.assertEqual(statuses.count(429), 2)
        # The operator's paths are not the club's.
        for path in ("/metrics", "/healthz"):
            self.assertEqual(send("unknown", "GET", path), 404)
        # A header over the limit is refused before it is routed.
        s = socket.create_connection(("127.0.0.1", c.port), timeout=10)
        s.sendall(b"GET /news.php HTTP/1.1\r\nX-Big: " + b"a" * 20000 + b"\r\n\r\n")
        self.assertIn(b" 431 ", s.recv(100))
        s.close()
        made[("unread", "431")] += 1

        status, text = admin_get(c, "/metrics")
        self.assertEqual(status, 200)
        counted = {(dict(k)["family"], dict(k)["status"]): int(v)
                   for k, v in samples(text, "zorvan_http_requests_total").items()}
        self.assertEqual(counted, dict(made))
        per_family = collections.Counter()
        for (family, _), n in made.items():
            per_family[family] += n
        latencies = {dict(k)["family"]: int(v)
                     for k, v in samples(text, "zorvan_http_request_duration_seconds_count").items()}
        self.assertEqual(latencies, dict(per_family))
        self.assertEqual(samples(text, "zorvan_limit_refusals_total"), {(("limit", "login"),): 2.0})
        self.assertGreater(samples(text, "zorvan_database_statement_duration_seconds_count")[()], 0)
        self.assertEqual(admin_get(c, "/healthz"), (200, "ok\n"))
        self.assertEqual(admin_get(c, "/nothing")[0], 404)

        # One line per request, with the id the reply carried.
        logged = {m.group(1): (m.group(3), int(m.group(4)), m.group(2))
                  for m in REQUEST_LINE.finditer(c.read_log())}
        for rid, (family, status) in ids.items():
            self.assertEqual(logged.get(rid), (family, status, "127.0.0.1"))
        self.assertEqual(len(logged), sum(made.values()))

    def test_a_fault_names_its_request(self):
        c = club.Club()
        try:
            c.query("DROP TABLE avatars")
            status, rid = self.request_id("GET", "/avatars/Nobody.jpg", to=c)
            self.assertEqual(status, 500)
            log = c.read_log()
            self.assertRegex(log, r"(?m)^\S+Z warning id=%s database: " % rid)
            self.assertRegex(log, r"(?m)^\S+Z request id=%s from=127.0.0.1 family=avatars status=500 " % rid)
        finally:
            c.close()


@unittest.skipUnless(club.PG, "needs a PostgreSQL cluster (postgres_cluster.sh)")
class Health(unittest.TestCase):
    def test_a_stopped_database_fails_the_check_but_not_the_metrics(self):
        c = club.Club("--health-timeout-ms", "1000")
        data = club.psql(c.db, "SHOW data_directory").strip()
        with open(os.path.join(data, "postmaster.pid")) as f:
            postmaster = int(f.readline())
        try:
            self.assertEqual(admin_get(c, "/healthz"), (200, "ok\n"))
            # The whole cluster, with the check's own connection, which the first check opened.
            processes = [postmaster] + [int(p) for p in subprocess.run(
                ["pgrep", "-P", str(postmaster)], capture_output=True, text=True).stdout.split()]
            for pid in processes:
                os.kill(pid, signal.SIGSTOP)
            try:
                for _ in range(3):  # the check under way is shared, not queued behind
                    self.assertEqual(admin_get(c, "/healthz")[0], 503)
                self.assertEqual(c.get("/news.php")[0], 200)  # what needs no database is served
                status, text = admin_get(c, "/metrics")
                self.assertEqual(status, 200)
                self.assertEqual(samples(text, "zorvan_http_requests_total"),
                                 {(("family", "news"), ("status", "200")): 1.0})
            finally:
                for pid in processes:
                    os.kill(pid, signal.SIGCONT)
            deadline = time.time() + 30
            while admin_get(c, "/healthz")[0] != 200 and time.time() < deadline:
                time.sleep(0.2)
            self.assertEqual(admin_get(c, "/healthz"), (200, "ok\n"))
        finally:
            c.close()


class Stopping(unittest.TestCase):
    def test_sigterm_under_load_keeps_every_answered_request(self):
        c = club.Club()
        answered, failures = [], []
        lock = threading.Lock()
        running = True

        def register(nick, source):
            conn = http.client.HTTPConnection("127.0.0.1", c.port, timeout=30, source_address=(source, 0))
            try:
                conn.request("POST", "/accounts.php", club.Club.register_body(nick),
                             headers={"User-Agent": club.ACCESS})
                reply = conn.getresponse()
                return reply.status, reply.read()
            finally:
                conn.close()

        def load(worker):
            n = 0
            while running:
                nick = "L%d_%d" % (worker, n)
                # A few registrations from each address: the per-address limit is not under test.
                source = "127.0.%d.%d" % (worker + 1, n // 20 + 1)
                n += 1
                try:
                    status, body = register(nick, source)
                except (OSError, http.client.HTTPException):
                    time.sleep(0.01)
                    continue  # refused or cut before a reply: nothing promised
                with lock:
                    if (status, body) == (200, b"ok"):
                        answered.append(nick)
                    else:
                        failures.append((nick, status, body))

        threads = [threading.Thread(target=load, args=(w,)) for w in range(4)]
        for t in threads:
            t.start()
        try:
            while len(answered) < 40:
                time.sleep(0.01)
            c.process.send_signal(signal.SIGTERM)
            self.assertEqual(c.process.wait(timeout=30), 0)
        finally:
            running = False
            for t in threads:
                t.join()
        try:
            self.assertEqual(failures, [])
            stored = {row[0] for row in c.query("SELECT nick FROM accounts")}
            self.assertEqual(set(answered) - stored, set())
            if not club.PG:
                self.assertEqual(c.query("PRAGMA integrity_check"), [("ok",)])
            self.assertIn("stopping", c.read_log())
        finally:
            c.process.stdout.close()
            shutil.rmtree(c.folder, ignore_errors=True)

    def test_sighup_reads_a_renewed_certificate(self):
        folder = tempfile.mkdtemp(prefix="club-tls-")
        self.addCleanup(shutil.rmtree, folder, True)
        cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")

        def make(name):
            subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key + ".new",
                            "-out", cert + ".new", "-days", "1", "-subj", "/CN=" + name],
                           check=True, capture_output=True)
            os.replace(key + ".new", key)
            os.replace(cert + ".new", cert)
            with open(cert) as f:
                return ssl.PEM_cert_to_DER_cert(f.read())

        def served():
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
            context.check_hostname = False
            context.verify_mode = ssl.CERT_NONE
            with socket.create_connection(("127.0.0.1", c.port), timeout=10) as s:
                with context.wrap_socket(s) as t:
                    return t.getpeercert(binary_form=True)

        first = make("first.example")
        c = club.Club("--tls-cert", cert, "--tls-key", key)
        try:
            self.assertEqual(served(), first)
            second = make("second.example")
            self.assertEqual(served(), first)  # nothing read until told
            c.process.send_signal(signal.SIGHUP)
            deadline = time.time() + 10
            while served() != second and time.time() < deadline:
                time.sleep(0.1)
            self.assertEqual(served(), second)
            # A renewal that went wrong keeps the certificate in use.
            with open(key, "w") as f:
                f.write("not a key\n")
            c.process.send_signal(signal.SIGHUP)
            deadline = time.time() + 10
            while "certificate in use is kept" not in c.read_log() and time.time() < deadline:
                time.sleep(0.1)
            self.assertIn("certificate in use is kept", c.read_log())
            self.assertEqual(served(), second)
        finally:
            c.close()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
