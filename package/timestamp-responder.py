#!/usr/bin/env python3
"""timestamp-responder.py OPENSSL_TS_CONFIG

An RFC 3161 time-stamping server on the loopback address, for tests: each POSTed
application/timestamp-query is answered by `openssl ts -reply` with the TSA of OPENSSL_TS_CONFIG.
It prints the port it listens on (one the system chose free) as its first line, and stops when
its standard input ends, so that it never outlives the test that started it, however that ends.
"""
import http.server
import os
import subprocess
import sys
import tempfile
import threading


class TimestampHandler(http.server.BaseHTTPRequestHandler):
    config = ""

    def do_POST(self):
        if self.headers.get("Content-Type") != "application/timestamp-query":
            self.send_error(415, "not a timestamp query")
            return
        query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        with tempfile.TemporaryDirectory() as folder:
            query_file = os.path.join(folder, "query.tsq")
            reply_file = os.path.join(folder, "reply.tsr")
            with open(query_file, "wb") as file:
                file.write(query)
            answered = subprocess.run(
                ["openssl", "ts", "-reply", "-config", self.config, "-queryfile", query_file,
                 "-out", reply_file],
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
            if answered.returncode != 0:
                sys.stderr.write(answered.stderr.decode(errors="replace"))
                self.send_error(500, "openssl ts -reply failed")
                return
            with open(reply_file, "rb") as file:
                reply = file.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, text, *args):
        # Standard error is the test's log: one line per answer.
        sys.stderr.write("timestamp-responder: " + (text % args) + "\n")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    TimestampHandler.config = sys.argv[1]
    server = http.server.HTTPServer(("127.0.0.1", 0), TimestampHandler)
    print(server.server_address[1], flush=True)
    # Standard input ends when the test closes it or dies: then stop serving.
    threading.Thread(target=lambda: (sys.stdin.read(), server.shutdown()), daemon=True).start()
    server.serve_forever()
    server.server_close()


if __name__ == "__main__":
    main()
