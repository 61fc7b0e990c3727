"""A local SMTP server for the mail tests: every message it accepts is written into a folder as
<n>.eml with the envelope beside it in <n>.env (sender on the first line, one recipient a line).
Prints the port it listens on, then runs until its standard input closes. With --tls it offers
STARTTLS under the given certificate and takes no mail before it.
Usage: smtp_server.py [--tls CERT KEY] FOLDER [USER PASSWORD]"""
import socket
import ssl
import sys
import os

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


class Keep:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("refuse"):
            return "550 mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + ".env", "w") as f:
            f.write(envelope.mail_from + "\n" + "\n".join(envelope.rcpt_tos) + "\n")
        return "250 Message accepted"


def main():
    args = sys.argv[1:]
    tls = None
    if args[:1] == ["--tls"]:
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.load_cert_chain(args[1], args[2])
        args = args[3:]
    folder = args[0]
    creds = args[1:3] if len(args) >= 3 else None
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    kwargs = {}
    if creds:
        def check(server, session, envelope, mechanism, auth_data):
            ok = auth_data.login.decode() == creds[0] and auth_data.password.decode() == creds[1]
            return AuthResult(success=ok)
        kwargs = dict(authenticator=check, auth_required=True, auth_require_tls=False)
    if tls:
        kwargs.update(tls_context=tls, require_starttls=True)
    controller = Controller(Keep(folder), hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print(port, flush=True)
    sys.stdin.read()
    controller.stop()


main()
