#!/usr/bin/env python3
"""A TCP proxy that holds every reply back: what the upstream server sends reaches the client
DELAY_MS after it arrived, in order, so that each answer of a club comes that much later.

    slow_proxy.py UPSTREAM_PORT DELAY_MS [PORT_FILE]

Listens on a free port of 127.0.0.1 and prints "port N" (and writes N to PORT_FILE) once ready.
"""
import heapq
import socket
import sys
import threading
import time


def pump_up(client, upstream):
    """What the client sends goes on at once."""
    try:
        while data := client.recv(65536):
            upstream.sendall(data)
    except OSError:
        pass
    try:
        upstream.shutdown(socket.SHUT_WR)
    except OSError:
        pass


def pump_down(upstream, client, delay):
    """What the server sends waits its time in a queue and goes on in order; the end of the
    stream waits like the bytes before it."""
    queue = []
    ready = threading.Condition()
    order = 0

    def reader():
        nonlocal order
        while True:
            try:
                data = upstream.recv(65536)
            except OSError:
                data = b""
            with ready:
                heapq.heappush(queue, (time.monotonic() + delay, order, data))
                order += 1
                ready.notify()
            if not data:
                return

    threading.Thread(target=reader, daemon=True).start()
    while True:
        with ready:
            while not queue:
                ready.wait()
            due, _, data = queue[0]
            wait = due - time.monotonic()
            if wait > 0:
                ready.wait(wait)
                continue
            heapq.heappop(queue)
        if not data:
            break
        try:
            client.sendall(data)
        except OSError:
            break
    for s in (client, upstream):
        try:
            s.close()
        except OSError:
            pass


def serve(connection, upstream_port, delay):
    try:
        upstream = socket.create_connection(("127.0.0.1", upstream_port))
    except OSError:
        connection.close()
        return
    threading.Thread(target=pump_up, args=(connection, upstream), daemon=True).start()
    pump_down(upstream, connection, delay)


def main():
    upstream_port = int(sys.argv[1])
    delay = int(sys.argv[2]) / 1000.0
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    port = listener.getsockname()[1]
    if len(sys.argv) > 3:
        with open(sys.argv[3], "w") as f:
            f.write(f"{port}\n")
    print(f"port {port}", flush=True)
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=serve, args=(connection, upstream_port, delay),
                         daemon=True).start()


if __name__ == "__main__":
    main()
