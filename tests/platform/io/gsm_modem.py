"""A scripted GSM modem on one end of a pseudo-terminal pair. Answers AT commands with OK, and a
message (AT+CMGS, number in UCS2 hex) by the number's last digit: 1 "+CMGS: n" and OK, 2 ERROR,
3 "+CMS ERROR: 500", 4 nothing. Every command line and every message text (decoded) is appended
to LOG. Runs until the terminal closes.
Usage: gsm_modem.py DEVICE LOG"""
import os
import sys
import termios
import tty

device, log = sys.argv[1:3]
fd = os.open(device, os.O_RDWR | os.O_NOCTTY)
tty.setraw(fd)


def write(text):
    os.write(fd, text.encode())


def note(text):
    with open(log, "a", encoding="utf-8") as f:
        f.write(text + "\n")


def decode(hex_text):
    try:
        return "".join(chr(int(hex_text[i:i + 4], 16)) for i in range(0, len(hex_text), 4))
    except ValueError:
        return "?" + hex_text


buffer = b""
number = None
sent = 0
while True:
    try:
        data = os.read(fd, 1024)
    except OSError:
        break
    if not data:
        break
    buffer += data
    while True:
        if number is not None:
            if b"\x1a" not in buffer:
                break
            text, buffer = buffer.split(b"\x1a", 1)
            note("TEXT " + decode(text.decode().strip()))
            last = number[-1:]
            if last == "2":
                write("\r\nERROR\r\n")
            elif last == "3":
                write("\r\n+CMS ERROR: 500\r\n")
            elif last == "4":
                pass
            else:
                sent += 1
                write("\r\n+CMGS: %d\r\n\r\nOK\r\n" % sent)
            number = None
            continue
        if b"\r" not in buffer:
            break
        line, buffer = buffer.split(b"\r", 1)
        line = line.strip().decode()
        if not line:
            continue
        note(line)
        if line.startswith("AT+CMGS="):
            number = decode(line[len("AT+CMGS="):].strip('"'))
            note("NUMBER " + number)
            write("\r\n> ")
        else:
            write("\r\nOK\r\n")
