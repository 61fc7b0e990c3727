"""A local HTTPS SMS service for the tests. Answers a POST by the last digit of the number `to`:
1 accepted (a message id), 2 refused by the service (HTTP 200 with an error code), 3 a server
error (HTTP 500), 4 no answer within the client's time-out. Every request body is appended to
FOLDER/requests.txt. Prints the port it listens on, then runs until its standard input closes.
Usage: sms_service.py FOLDER CERT KEY"""
import http.server
import os
import ssl
import sys
import threading
import time
import urllib.parse

folder, cert, key = sys.argv[1:4]


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with open(os.path.join(folder, "requests.txt"), "ab") as f:
            f.write(self.path.encode() + b" " + self.headers.get("Content-Type", "").encode() + b" " + body + b"\n")
        to = urllib.parse.parse_qs(body.decode()).get("to", [""])[0]
        last = to[-1:] if to else ""
        if last == "4":
            time.sleep(5)
        status, reply = {"1": (200, b"123456789"), "2": (200, b"-5"), "3": (500, b"error")}.get(last, (200, b"123456789"))
        self.send_response(status)
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        try:
            self.wfile.write(reply)
        except OSError:
            pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_address[1], flush=True)
sys.stdin.read()
server.shutdown()
