#!/usr/bin/env python3
"""The club server's HTTP front against hostile clients, over raw sockets on 127.0.0.1: what one
client may send, how long it may take, how many connections an address may hold and what the
server holds for it. After each attack the server still answers a login and a list read."""
import os
import re
import shutil
import socket
import tempfile
import threading
import time
import http.client
import itertools
import unittest

import club_server_test as club  # takes the server's path from the command line

IDLE, REQUEST = 2, 4  # the front's time-outs in these tests, in seconds
WAIT = 30  # how long a client waits for the server before calling it stuck
_owners = itertools.count(1)


def peak_rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise RuntimeError("no VmHWM")


def connect(port, source="127.0.0.1"):
    s = socket.create_connection(("127.0.0.1", port), timeout=WAIT, source_address=(source, 0))
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return s


def read_to_end(s, limit=1 << 62):
    """Everything until the server ends the connection, and how it ended: "eof" or "reset"."""
    data = bytearray()
    try:
        while len(data) < limit:
            chunk = s.recv(1 << 16)
            if not chunk:
                return bytes(data), "eof"
            data += chunk
    except ConnectionResetError:
        return bytes(data), "reset"
    return bytes(data), "open"


def status_of(reply):
    return int(reply.split(b" ", 2)[1]) if reply.startswith(b"HTTP/1.1 ") else None


class Front(unittest.TestCase):
    """One server with short time-outs and a 10 MB song."""

    @classmethod
    def setUpClass(cls):
        cls.media = tempfile.mkdtemp(prefix="club-front-media-")
        os.mkdir(os.path.join(cls.media, "musik"))
        cls.song = os.urandom(10 << 20)
        with open(os.path.join(cls.media, "musik", "Big_Band~Long.mp3"), "wb") as f:
            f.write(cls.song)
        cls.club = club.Club("--media-dir", cls.media, "--http-idle-seconds", str(IDLE),
                             "--http-request-seconds", str(REQUEST))

    @classmethod
    def tearDownClass(cls):
        cls.club.close()
        shutil.rmtree(cls.media)

    def tearDown(self):
        self.assertStillServes()

    def assertStillServes(self):
        c = self.club
        nick = "Owner%d" % next(_owners)
        self.assertEqual(c.register(nick), (200, b"ok"))
        status, reply = c.field_list([("nick", nick), ("pw", "secret1"), ("label0", "0")])
        self.assertEqual(status, 200)
        self.assertTrue(reply.startswith(b"$Omsk "), reply)
        self.assertEqual(c.raw([("crdzorvan2kon", "0")])[0], 200)

    def exchange(self, request):
        s = connect(self.club.port)
        s.sendall(request)
        reply, end = read_to_end(s)
        s.close()
        return reply, end

    def test_framing_that_could_be_read_two_ways_is_refused(self):
        post = b"POST /accounts.php HTTP/1.1\r\nHost: club\r\nUser-Agent: GrumTolaxVine\r\n"
        cases = (
            ("two equal lengths", b"Content-Length: 8\r\nContent-Length: 8\r\n\r\nlabel1=0", 400),
            ("two lengths", b"Content-Length: 8\r\nContent-Length: 3\r\n\r\nlabel1=0", 400),
            ("a list as the length", b"Content-Length: 8, 8\r\n\r\nlabel1=0", 400),
            ("length and chunks", b"Content-Length: 8\r\nTransfer-Encoding: chunked\r\n\r\n"
                                  b"8\r\nlabel1=0\r\n0\r\n\r\n", 400),
            ("chunks and length", b"Transfer-Encoding: chunked\r\nContent-Length: 8\r\n\r\n"
                                  b"8\r\nlabel1=0\r\n0\r\n\r\n", 400),
            ("an encoding not chunked", b"Transfer-Encoding: gzip\r\n\r\nlabel1=0", 400),
            ("chunked twice", b"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n"
                              b"8\r\nlabel1=0\r\n0\r\n\r\n", 400),
            ("a declared body too large", b"Content-Length: 999999999999\r\n\r\n", 413),
            ("header fields too large", b"X-Filler: " + b"a" * (17 << 10) + b"\r\n\r\n", 431),
            ("chunks too large", b"Transfer-Encoding: chunked\r\n\r\n" +
                                 (b"8000\r\n" + b"a" * 0x8000 + b"\r\n") * 12, 413),
        )
        for name, rest, status in cases:
            with self.subTest(name):
                reply, end = self.exchange(post + rest)
                self.assertEqual(status_of(reply), status, reply[:200])
                self.assertTrue(reply.endswith(b"\r\n\r\nbad"), reply[:200])
                self.assertEqual(end, "eof")
        # Chunks within the limit are read as any body.
        reply, end = self.exchange(post + b"Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                                          b"5\r\nlabel\r\n3\r\n1=0\r\n0\r\n\r\n")
        self.assertRegex(reply, rb"(?s)^HTTP/1.1 200 OK\r\n.*\r\n\r\n\$\d+$")

    def test_connection_close_and_http_1_0_end_with_eof(self):
        for name, request in (("close", b"GET /get_ip.php HTTP/1.1\r\nConnection: close\r\n\r\n"),
                              ("1.0", b"GET /get_ip.php HTTP/1.0\r\n\r\n"),
                              ("pipelined, the last one closing",
                               b"GET /get_ip.php HTTP/1.1\r\n\r\nPOST /accounts.php HTTP/1.1\r\n"
                               b"User-Agent: GrumTolaxVine\r\nContent-Length: 8\r\n"
                               b"Connection: close\r\n\r\nlabel1=0")):
            with self.subTest(name):
                reply, end = self.exchange(request)
                self.assertEqual(end, "eof")
                self.assertTrue(reply.startswith(b"HTTP/1.1 200 OK\r\n"), reply)
        self.assertRegex(reply, rb"127\.0\.0\.1HTTP/1.1 200 OK\r\nContent-Type: text/plain; "
                                rb"charset=windows-1251\r\nContent-Length: \d\r\n"
                                rb"X-Request-Id: [0-9a-f]{16}\r\nConnection: close\r\n\r\n\$\d+$")

    def test_a_client_that_waits_for_continue_gets_it(self):
        s = connect(self.club.port)
        s.sendall(b"POST /accounts.php HTTP/1.1\r\nUser-Agent: GrumTolaxVine\r\nContent-Length: 8\r\n"
                  b"Expect: 100-continue\r\nConnection: close\r\n\r\n")
        self.assertEqual(s.recv(100), b"HTTP/1.1 100 Continue\r\n\r\n")
        s.sendall(b"label1=0")
        reply, end = read_to_end(s)
        self.assertEqual((status_of(reply), end), (200, "eof"))
        self.assertRegex(reply, rb"\r\n\r\n\$\d+$")
        s.close()

    def test_idle_slow_and_half_sent_connections_are_closed(self):
        cases = (("idle", b""),
                 ("a kept connection left idle", b"GET /get_ip.php HTTP/1.1\r\n\r\n"),
                 ("half a header", b"GET /get_ip.php HTTP/1.1\r\nHost: cl"),
                 ("half a body", b"POST /accounts.php HTTP/1.1\r\nContent-Length: 100\r\n\r\nlabel"))
        for name, sent in cases:
            with self.subTest(name):
                s = connect(self.club.port)
                s.sendall(sent)
                reply, end = read_to_end(s)
                self.assertIn(end, ("eof", "reset"))
                self.assertEqual(reply.count(b"HTTP/1.1 200"), 1 if name.startswith("a kept") else 0)
                s.close()
        # Never idle, but never done: a header sent a byte at a time.
        s = connect(self.club.port)
        s.sendall(b"GET /get_ip.php HTTP/1.1\r\n")
        stop = threading.Event()

        def trickle():
            try:
                while not stop.wait(IDLE / 4):
                    s.sendall(b"X")
            except OSError:
                pass

        sender = threading.Thread(target=trickle)
        sender.start()
        reply, end = read_to_end(s)
        stop.set()
        sender.join()
        s.close()
        self.assertIn(end, ("eof", "reset"))
        self.assertEqual(reply, b"")

    def test_a_streamed_body_is_refused_without_being_held(self):
        before = peak_rss_kb(self.club.process.pid)
        for header in (b"Content-Length: 314572800\r\n", b"Transfer-Encoding: chunked\r\n"):
            with self.subTest(header):
                s = connect(self.club.port)
                s.sendall(b"POST /accounts.php HTTP/1.1\r\nUser-Agent: GrumTolaxVine\r\n" + header +
                          b"\r\n")
                block = b"a" * (1 << 20)
                if b"chunked" in header:
                    block = b"100000\r\n" + block + b"\r\n"
                sent = 0
                try:
                    while sent < 300 << 20:
                        s.sendall(block)
                        sent += len(block)
                except (BrokenPipeError, ConnectionResetError):
                    pass
                self.assertLess(sent, 300 << 20)  # the server stopped taking it
                reply, end = read_to_end(s)
                self.assertIn(end, ("eof", "reset"))
                self.assertIn(status_of(reply), (413, None))
                s.close()
        self.assertLess(peak_rss_kb(self.club.process.pid) - before, 64 << 10)

    def test_unread_pipelined_replies_are_not_piled_up(self):
        before = peak_rss_kb(self.club.process.pid)
        s = connect(self.club.port)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 64 << 10)
        s.sendall(b"GET /musik/Big_Band~Long.mp3 HTTP/1.1\r\nHost: club\r\n\r\n" * 60)
        # Long enough for a server that piles replies up to do so, and for this one to give up on
        # a reader that takes nothing.
        time.sleep(IDLE * 3)
        self.assertLess(peak_rss_kb(self.club.process.pid) - before, 128 << 10)
        data, end = read_to_end(s)
        s.close()
        self.assertIn(end, ("eof", "reset"))
        self.assertLess(len(data), 2 * len(self.song))
        # A reader that reads gets the song whole, pipelined twice.
        s = connect(self.club.port)
        s.sendall(b"GET /musik/Big_Band~Long.mp3 HTTP/1.1\r\n\r\n" * 2 + b"GET /get_ip.php HTTP/1.0\r\n\r\n")
        data, end = read_to_end(s)
        s.close()
        head = b"HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: %d\r\n\r\n" % len(self.song)
        self.assertEqual(end, "eof")
        data = re.sub(rb"X-Request-Id: [0-9a-f]{16}\r\n", b"", data, count=3)  # each reply's own
        self.assertTrue(data.startswith(head + self.song + head + self.song + b"HTTP/1.1 200 OK"))


class ConnectionsPerAddress(unittest.TestCase):
    CAP = 8

    def setUp(self):
        self.club = club.Club("--http-connections-per-address", str(self.CAP))

    def tearDown(self):
        self.club.close()

    def served(self, s):
        s.sendall(b"GET /get_ip.php HTTP/1.1\r\n\r\n")
        reply = s.recv(1000)
        return reply.endswith(b"\r\n\r\n" + s.getsockname()[0].encode())

    def test_one_address_cannot_take_every_connection(self):
        held = [connect(self.club.port) for _ in range(self.CAP)]
        for s in held:
            self.assertTrue(self.served(s))
        extra = connect(self.club.port)
        self.assertEqual(read_to_end(extra)[0], b"")  # closed before any request
        extra.close()
        other = connect(self.club.port, source="127.0.0.2")
        self.assertTrue(self.served(other))
        other.close()
        # A connection that ends gives its place back.
        held.pop().close()
        for _ in range(100):
            s = connect(self.club.port)
            try:
                if self.served(s):
                    break
            except OSError:
                pass
            s.close()
            time.sleep(0.05)
        else:
            self.fail("the freed place was not given back")
        s.close()
        for s in held:
            s.close()
        status, reply = self.club.raw([("label1", "0")])
        self.assertEqual((status, reply), (200, b"$0"))


class PasswordGuessing(unittest.TestCase):
    def setUp(self):
        self.club = club.Club()

    def tearDown(self):
        self.club.close()

    def login(self, pw, source):
        conn = http.client.HTTPConnection("127.0.0.1", self.club.port, timeout=WAIT,
                                          source_address=(source, 0))
        conn.request("POST", "/accounts.php", body=("nick=Victim&pw=%s&label0=0" % pw).encode(),
                     headers={"User-Agent": club.ACCESS})
        reply = conn.getresponse()
        result = reply.status, reply.read()[:1]
        conn.close()
        return result

    def test_guessing_from_elsewhere_does_not_lock_the_owner_out(self):
        self.assertEqual(self.club.register("Victim"), (200, b"ok"))
        self.assertEqual(self.login("secret1", "127.0.0.1"), (200, b"$"))
        # One address guessing stops at its limit for the minute ...
        replies = [self.login("guess%d" % i, "127.0.0.2") for i in range(11)]
        self.assertEqual(replies, [(200, b"n")] * 10 + [(429, b"b")])
        # ... others go on until the nick backs off for everyone but the owner's own address.
        replies = [self.login("guess%d" % i, "127.0.0.%d" % (3 + i % 4)) for i in range(8)]
        self.assertIn((429, b"b"), replies)
        self.assertEqual(self.login("secret1", "127.0.0.9"), (429, b"b"))
        self.assertEqual(self.login("secret1", "127.0.0.1"), (200, b"$"))


if __name__ == "__main__":
    unittest.main()
