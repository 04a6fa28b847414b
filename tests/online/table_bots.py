"""A `zorvan-tool tablebot` process whose lines are kept with the time they came, for the tests
and runs that play matches through real club servers."""
import re
import subprocess
import threading
import time


class Bot:
    def __init__(self, tool, origin, nick, seat, table, register=True, think_ms=15, seat_wait=None):
        self.process = subprocess.Popen(
            [tool, "tablebot", "--club", origin, "--nick", nick, "--password", "secret" + nick,
             "--table", str(table), "--seat", str(seat), "--seed", str(seat), "--think-ms", str(think_ms)] +
            (["--register"] if register else []),
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.lines = []
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for line in self.process.stdout:
            with self.lock:
                self.lines.append((time.monotonic(), line.rstrip("\n")))

    def seen(self, pattern, after=0.0):
        with self.lock:
            return [t for t, line in self.lines if t >= after and re.fullmatch(pattern, line)]

    def text(self):
        with self.lock:
            return "\n".join(line for _, line in self.lines)

    def finish(self, timeout=300):
        """The exit code once the bot ended and its lines are all read."""
        code = self.process.wait(timeout=timeout)
        self.reader.join(timeout=10)
        self.process.stdout.close()
        return code


def wait_for_bots(test, bots, check, what, seconds):
    """Waits until check() holds; fails the test with the bots' output when it does not come in
    time or a bot has ended meanwhile."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return
        if any(bot.process.poll() is not None for bot in bots):
            break
        time.sleep(0.01)
    test.fail("%s did not come\n%s" % (what, "\n---\n".join(bot.text() for bot in bots)))
