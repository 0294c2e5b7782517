#!/usr/bin/python3
"""The descriptors that idle game links hold of the local server, and how long they hold them.

    idle_links.py SERVER_PROGRAM [--links N] [--addresses K] [--wait SECONDS] [--server-limit FILES]

Starts the server program on fresh data, then opens N game links (2,000 by default) from K loopback addresses
(127.0.0.1 to 127.0.0.K, 8 by default), each sending the 25 bytes that open a link and nothing more. Counts the
server's open descriptors (/proc/PID/fd) before, once the links are accepted, and after the server has ended them,
and says how long after the links were opened that was. Meanwhile a player from another address asks for a
heartbeat, and the table says whether it was answered. Then it opens the same links once more from a single
address, which holds only its bound of them. The file limit of this process is raised to its hard limit, and the
server's to that or to the one given.
"""

import argparse
import os
import resource
import socket
import subprocess
import sys
import tempfile
import time

PRELUDE = b"\0" * 25


def heartbeat_frame():
    name = b"m_system_heartbeat_tos"
    body = bytes([131, 104, 3, 100, 0, len(name)]) + name + bytes([97, 0, 97, 0])
    return (len(body) + 5).to_bytes(4, "big") + bytes([0, 0, 1, 0, 2]) + body


def answered(port):
    """Whether a player on a fresh link from an address of its own has its heartbeat answered within 5 s."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.settimeout(5)
        try:
            s.bind(("127.0.0.250", 0))
            s.connect(("127.0.0.1", port))
            s.sendall(PRELUDE + heartbeat_frame())
            return len(s.recv(4)) > 0
        except OSError:
            return False


def descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def settle(pid, done, limit):
    """Waits until done(descriptors) holds or the limit passes; the count and the seconds it took."""
    begun = time.monotonic()
    count = descriptors(pid)
    while not done(count) and time.monotonic() - begun < limit:
        time.sleep(0.05)
        count = descriptors(pid)
    return count, time.monotonic() - begun


def open_links(port, links, addresses):
    opened = []
    for i in range(links):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.bind((f"127.0.0.{1 + i % addresses}", 0))
        s.connect(("127.0.0.1", port))
        s.sendall(PRELUDE)
        opened.append(s)
    return opened


def run(server, port, links, addresses, wait):
    before = descriptors(server.pid)
    opened = open_links(port, links, addresses)
    begun = time.monotonic()
    # Every link accepted, or as many as the server takes: the count stops rising for a second.
    held, last = descriptors(server.pid), time.monotonic()
    while held < before + links and time.monotonic() - last < 1:
        time.sleep(0.05)
        count = descriptors(server.pid)
        if count != held:
            held, last = count, time.monotonic()
    player = answered(port)
    after, _ = settle(server.pid, lambda n: n <= before, wait)
    seconds = time.monotonic() - begun
    for s in opened:
        s.close()
    return before, held, player, after, seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("server")
    parser.add_argument("--links", type=int, default=2000)
    parser.add_argument("--addresses", type=int, default=8)
    parser.add_argument("--wait", type=float, default=60)
    parser.add_argument("--server-limit", type=int, default=0)
    args = parser.parse_args()

    _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    limit = args.server_limit or hard
    with tempfile.TemporaryDirectory() as data:
        server = subprocess.Popen(
            [args.server, "--data", data + "/db", "--settings", data + "/settings.json"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
            preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (limit, hard)))
        try:
            words = server.stdout.readline().split()
            if len(words) < 4 or words[0] != "game":
                sys.exit("the server did not start")
            port = int(words[1])
            print(f"Server file limit {limit:,}.\n")
            print("| links | from addresses | server descriptors before | with the links open | "
                  "another player answered | after | ended within |")
            print("|---|---|---|---|---|---|---|")
            for addresses in (args.addresses, 1):
                before, held, player, after, seconds = run(server, port, args.links, addresses, args.wait)
                print(f"| {args.links:,} | {addresses} | {before} | {held:,} | {'yes' if player else 'no'} | {after} "
                      f"| {seconds:.1f} s |")
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
