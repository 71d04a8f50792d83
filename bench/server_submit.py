#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The ranking server's benchmark client: POSTs the submissions of a file (one
# JSON body a line) to URL/api/results from THREADS connections, as fast as
# they are answered or at RATE a second, each from an address of its own (the
# server runs with --proxy), and prints how many were answered 202.
#   server_submit.py URL FILE THREADS [RATE]
import http.client
import sys
import threading
import time
import urllib.parse

url, path, threads = sys.argv[1], sys.argv[2], int(sys.argv[3])
rate = float(sys.argv[4]) if len(sys.argv) > 4 else 0.0
bodies = [line.rstrip("\n") for line in open(path, encoding="utf-8") if line.strip()]
target = urllib.parse.urlparse(url)
accepted = 0
lock = threading.Lock()
start = time.monotonic()


def send(first):
    global accepted
    connection = http.client.HTTPConnection(target.hostname, target.port, timeout=30)
    for i in range(first, len(bodies), threads):
        if rate > 0:
            # Submission i leaves at i / RATE seconds after the start.
            delay = start + i / rate - time.monotonic()
            if delay > 0:
                time.sleep(delay)
        headers = {"Content-Type": "application/json",
                   "X-Real-IP": "10.%d.%d.%d" % (i >> 16 & 255, i >> 8 & 255, i & 255)}
        connection.request("POST", "/api/results", body=bodies[i].encode(), headers=headers)
        response = connection.getresponse()
        response.read()
        if response.status == 202:
            with lock:
                accepted += 1


workers = [threading.Thread(target=send, args=(n,)) for n in range(threads)]
for worker in workers:
    worker.start()
for worker in workers:
    worker.join()
print(accepted)
