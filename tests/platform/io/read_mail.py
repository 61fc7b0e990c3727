"""Reads a received message with Python's own mail parser and prints what a mail program would
show, as JSON: subject, from, to, body and the attachments (name, base64 content).
Usage: read_mail.py FILE.eml"""
import base64
import email
import email.policy
import json
import sys

with open(sys.argv[1], "rb") as f:
    m = email.message_from_binary_file(f, policy=email.policy.default)
body = m.get_body(preferencelist=("plain", "html"))
out = {
    "subject": str(m["subject"]),
    "from": str(m["from"]),
    "to": str(m["to"] or ""),
    "bcc_header": m["bcc"] is not None,
    "body_type": body.get_content_type() if body else "",
    "body": body.get_content() if body else "",
    "attachments": [
        {"name": a.get_filename(), "content": base64.b64encode(a.get_payload(decode=True)).decode()}
        for a in m.iter_attachments()
    ],
}
print(json.dumps(out, ensure_ascii=False))
