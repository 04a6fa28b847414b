#!/usr/bin/env python3
"""The operator's log of a whole acceptance run holds no password and no seat token: the club's
and the tables' suites run as they are, while every password they send and every seat token they
are given is noted, and every server's log is kept; then each log is searched for each of them."""
import glob
import re
import sys
import unittest
import urllib.parse

import club_server_test as club  # takes the server path from the command line
import table_server_test as tables

secrets = set()
logs = {}

original_request, original_stop = club.Club.request, club.Club.stop


def fields(body):
    for pair in body.split(b"&"):
        name, _, value = pair.partition(b"=")
        yield (urllib.parse.unquote_to_bytes(name).decode("cp1251", "replace"),
               urllib.parse.unquote_to_bytes(value).decode("cp1251", "replace"))


def request(self, method, path, body=b"", **kw):
    for name, value in fields(body):
        if "pw" in name.lower() and len(value) >= 4:
            secrets.add(value)
    reply = original_request(self, method, path, body, **kw)
    for token in re.findall(rb"ok\$([A-Za-z0-9]{11})", reply[1]):
        secrets.add(token.decode())
    return reply


def stop(self):
    original_stop(self)
    for path in glob.glob(self.folder + "/server-*.log"):
        with open(path, encoding="utf-8", errors="replace") as f:
            logs[path] = f.read()


club.Club.request, club.Club.stop = request, stop


class Secrets(unittest.TestCase):
    def test_the_logs_hold_no_secret(self):
        loader = unittest.TestLoader()
        suite = unittest.TestSuite([loader.loadTestsFromModule(club), loader.loadTestsFromModule(tables)])
        result = unittest.TextTestRunner(stream=sys.stderr, verbosity=1).run(suite)
        self.assertTrue(result.wasSuccessful(), "the acceptance run itself failed")
        self.assertIn("secret1", secrets)
        self.assertTrue(any(re.fullmatch(r"[A-Za-z0-9]{11}", s) for s in secrets), "no seat token seen")
        self.assertGreater(sum(log.count(" request id=") for log in logs.values()), 100)
        for path, log in logs.items():
            for secret in secrets:
                self.assertNotIn(secret, log, "%s holds a secret" % path)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
