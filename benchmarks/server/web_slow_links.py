#!/usr/bin/python3
"""The web port's log-in time while slow links try to hold it.

    benchmarks/server/web_slow_links.py SERVER [--links 200] [--addresses 1] [--logins 8] [--timeout 10]
                                               [--warm-up 10]

Starts the server program given (build/release/bin/mirewood-server) with a data folder and settings of its own,
registers an account, then keeps the given number of slow links open from the given number of loopback addresses
(127.0.0.2 and on): each begins a log-in ("POST /logintest.jsp HTTP/1.1", "Host: x") and then sends one byte a
second, and a link that the server ends or refuses is opened again at the next second. After the warm-up, logs in over and over from 127.0.0.1, one log-in after the other, each given the time-out; prints each log-in's time,
how many of the slow links the server ended or refused meanwhile, and the machine's load.
"""

import argparse
import hashlib
import os
import select
import socket
import statistics
import subprocess
import tempfile
import threading
import time
from pathlib import Path

BEGUN = b"POST /logintest.jsp HTTP/1.1\r\nHost: x\r\n"


def signed_form(key, account, password):
    now = str(int(time.time()))
    sign = hashlib.md5((key + account + now).encode()).hexdigest()
    return f"account={account}&password={password}&time={now}&sgin={sign}".encode()


def post(port, path, body, timeout):
    """The reply's body; "timed out" when none came whole within the time, "refused" when the link ended first."""
    request = (f"POST {path} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
               f"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: {len(body)}\r\n\r\n").encode()
    deadline = time.monotonic() + timeout
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
            s.sendall(request + body)
            reply = b""
            while True:
                s.settimeout(max(0.001, deadline - time.monotonic()))
                piece = s.recv(65536)
                if not piece:
                    break
                reply += piece
    except socket.timeout:
        return "timed out"
    except OSError:
        return "refused"
    head, _, rest = reply.partition(b"\r\n\r\n")
    return rest.decode(errors="replace") if head.startswith(b"HTTP/1.1 200") else "refused"


class SlowLinks:
    """Keeps its links going a byte a second, opening again each one that the server ends or refuses."""

    def __init__(self, port, links, addresses):
        self.port = port
        self.slots = [None] * links
        self.sources = [f"127.0.0.{2 + i % addresses}" for i in range(links)]
        self.ended = 0
        self.stop = False
        self.thread = threading.Thread(target=self.run, daemon=True)

    def open(self, i):
        s = socket.socket()
        s.setblocking(False)
        try:
            s.bind((self.sources[i], 0))
            s.connect_ex(("127.0.0.1", self.port))
            self.slots[i] = [s, False]
        except OSError:
            s.close()

    def held(self):
        return sum(1 for slot in self.slots if slot and slot[1])

    def run(self):
        while not self.stop:
            for i in range(len(self.slots)):
                if self.slots[i] is None:
                    self.open(i)
                    continue
                s, begun = self.slots[i]
                try:
                    readable, _, _ = select.select([s], [], [], 0)
                    if readable and not s.recv(4096):
                        raise ConnectionError
                    s.send(b"a" if begun else BEGUN)
                    self.slots[i][1] = True
                except (BlockingIOError, InterruptedError):
                    pass  # still connecting
                except OSError:
                    s.close()
                    self.slots[i] = None
                    self.ended += 1
            time.sleep(1)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("server")
    parser.add_argument("--links", type=int, default=200)
    parser.add_argument("--addresses", type=int, default=1)
    parser.add_argument("--logins", type=int, default=8)
    parser.add_argument("--timeout", type=float, default=10)
    parser.add_argument("--warm-up", type=float, default=10)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="web-slow-links-") as folder:
        settings = Path(folder) / "settings.txt"
        server = subprocess.Popen([args.server, "--data", folder, "--settings", str(settings)],
                                  stdout=subprocess.PIPE, text=True)
        try:
            web = int(server.stdout.readline().split()[3])
            key = next(line.split("=", 1)[1].strip() for line in settings.read_text().splitlines()
                       if line.startswith("signing_key"))
            assert '"succ":1' in post(web, "/register.jsp", signed_form(key, "slowlinks1", "secret11"), 10)

            slow = SlowLinks(web, args.links, args.addresses)
            slow.thread.start()
            # A burst of connections outruns a short listen queue; the late ones come in on the retries of the
            # handshake (1, 3 and 7 s).
            time.sleep(args.warm_up)
            held = slow.held()
            times = []
            for _ in range(args.logins):
                began = time.monotonic()
                answer = post(web, "/logintest.jsp", signed_form(key, "slowlinks1", "secret11"), args.timeout)
                took = time.monotonic() - began
                times.append(took if '"succ":1' in answer else answer)
            slow.stop = True
            slow.thread.join()

            done = [t for t in times if not isinstance(t, str)]
            print(f"{args.links} slow links from {args.addresses} address(es), {held} under way before the log-ins; "
                  f"ended or refused by the server meanwhile: {slow.ended}")
            print("log-ins: " + ", ".join(t if isinstance(t, str) else f"{t * 1000:.1f} ms" for t in times))
            if done:
                print(f"answered {len(done)} of {len(times)}: median {statistics.median(done) * 1000:.1f} ms, "
                      f"longest {max(done) * 1000:.1f} ms")
            print("load average: " + " ".join(f"{x:.1f}" for x in os.getloadavg()) + f" on {os.cpu_count()} cores")
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
