#!/usr/bin/env python3
"""By-hand run of the club server against hostile clients on 127.0.0.1 (not part of the tests):
a slow-header run (SLOW connections, half of them trickling header bytes, half sending half a
request and stopping) with a normal client's latency beside it, then a burst of BURST connections
at once, each asking for one reply. Clients come from many loopback addresses so that the
per-address cap lets them in. Prints latencies, failures and the server's resident memory.
Usage: scripts/hostile-club-clients.py SERVER [SLOW=500] [BURST=2000]"""
import asyncio
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

server_path = sys.argv[1]
SLOW = int(sys.argv[2]) if len(sys.argv) > 2 else 500
BURST = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
PER_ADDRESS = 50  # below the server's default cap of 64


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        fields = dict(line.split(":", 1) for line in f)
    return int(fields["VmRSS"].split()[0]), int(fields["VmHWM"].split()[0])


def source(i):
    n = 2 + i // PER_ADDRESS
    return "127.0.%d.%d" % (n // 250, 1 + n % 250)


async def one_request(port, src, request):
    reader, writer = await asyncio.open_connection("127.0.0.1", port, local_addr=(src, 0))
    writer.write(request)
    reply = await reader.read()
    writer.close()
    return reply


async def normal_client(port, rounds):
    """Latencies in ms of fresh-connection reads, as the game makes them."""
    latencies = []
    for _ in range(rounds):
        start = time.perf_counter()
        reply = await one_request(port, "127.0.0.1",
                                  b"POST /accounts.php HTTP/1.1\r\nUser-Agent: GrumTolaxVine\r\n"
                                  b"Content-Length: 8\r\nConnection: close\r\n\r\nlabel1=0")
        latencies.append((time.perf_counter() - start) * 1000)
        assert reply.startswith(b"HTTP/1.1 200 OK"), reply
        await asyncio.sleep(0.02)
    return latencies


def summary(latencies):
    latencies = sorted(latencies)
    return "p50 %.1f ms, p99 %.1f ms, max %.1f ms (%d requests)" % (
        statistics.median(latencies), latencies[int(len(latencies) * 0.99) - 1], latencies[-1],
        len(latencies))


async def slow_clients(port, count, seconds):
    held, closed = [], 0

    async def slow(i):
        nonlocal closed
        try:
            reader, writer = await asyncio.open_connection("127.0.0.1", port, local_addr=(source(i), 0))
        except OSError:
            closed += 1
            return
        held.append(writer)
        try:
            if i % 2:
                writer.write(b"GET /news.php HTTP/1.1\r\nHost: club\r\n")
                end = time.monotonic() + seconds
                while time.monotonic() < end:
                    writer.write(b"X")
                    await writer.drain()
                    await asyncio.sleep(5)
            else:
                writer.write(b"POST /accounts.php HTTP/1.1\r\nContent-Length: 1000\r\n\r\nlabel")
                await asyncio.wait_for(reader.read(), seconds)
        except (OSError, asyncio.TimeoutError):
            pass
        if writer.is_closing() or reader.at_eof():
            closed += 1

    tasks = [asyncio.create_task(slow(i)) for i in range(count)]
    return tasks, held, lambda: closed


async def main():
    folder = tempfile.mkdtemp(prefix="club-hostile-")
    process = subprocess.Popen([server_path, "--db", os.path.join(folder, "club.sqlite"), "--http-port", "0",
                                "--table-base-port", "0"], stdout=subprocess.PIPE, text=True)
    port = int(re.fullmatch(r"http (\d+)\n", process.stdout.readline()).group(1))
    process.stdout.readline()
    try:
        print("server RSS at start: %d kB" % rss_kb(process.pid)[0])
        print("normal client alone:        " + summary(await normal_client(port, 200)))

        tasks, _, closed = await slow_clients(port, SLOW, 70)
        await asyncio.sleep(3)
        print("%d slow connections held; server RSS %d kB" % (SLOW, rss_kb(process.pid)[0]))
        print("normal client beside them:  " + summary(await normal_client(port, 200)))
        await asyncio.gather(*tasks)
        print("slow connections ended by the server within 70 s: %d of %d" % (closed(), SLOW))

        start = time.perf_counter()
        replies = await asyncio.gather(
            *(one_request(port, source(i), b"GET /get_ip.php HTTP/1.1\r\nConnection: close\r\n\r\n")
              for i in range(BURST)), return_exceptions=True)
        took = time.perf_counter() - start
        good = sum(1 for r in replies if isinstance(r, bytes) and r.startswith(b"HTTP/1.1 200 OK"))
        print("burst of %d connections: %d answered, %d failed, %.2f s; server RSS %d kB, peak %d kB"
              % (BURST, good, BURST - good, took, *rss_kb(process.pid)))
        print("normal client after:        " + summary(await normal_client(port, 100)))
    finally:
        process.terminate()
        process.wait()


asyncio.run(main())
