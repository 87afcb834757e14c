#!/usr/bin/env python3
"""Marendo's own course server: stands in for the application server and the
content-delivery hosts in the tests and the demo. It is a tool for this
repository only and is never shipped.

It runs as an HTTP proxy on 127.0.0.1, so the program keeps its real host
names ("app.marendo.example", "dl4.cdn.marendo.example", ...) and the server
sees every request exactly as the program built it:

  - plain requests arrive in absolute form ("GET http://dl4.cdn.../x.mave?..."),
  - HTTPS arrives as "CONNECT host:443"; the server then speaks TLS itself,
    with a certificate for that host name signed by a test CA that it creates
    at start-up with the openssl command.

The program picks the proxy up from http_proxy / https_proxy (Qt's system
proxy configuration reads them on Linux), and trusts the test CA through
MARENDO_CA_FILE. Only the Python standard library is used, so whichever
python3 comes first on PATH can run it.

Usage:
  course_server.py --root DIR [--state DIR] [--port N] [--port-file FILE]
                   [--server-host H] [--cdn-domain D] [--web-host W]
                   [--publisher HEX24] [--version TEXT] [--exam-wait N]
                   [--watch-stdin | --no-watch-stdin] [--verbose]

On start it binds 127.0.0.1 (on a free port unless --port is given) and prints one JSON line on
standard output: {"port": N, "ca": "<state>/ca.pem", "pid": N}. The same line
goes to --port-file (written whole, by rename). It stops on SIGTERM, SIGINT,
POST /__shutdown, and when standard input closes (by default only when stdin
is a pipe, so a plain "course_server.py ... &" from a script keeps running).

Course root (--root), read on every request, so files may change at any time:

  <root>/<lid hex>/<cid hex>/course.json
        {"info": {...}, "data": [...], "modified": <ms>}
        "modified" (milliseconds since the epoch) is when the content last
        changed; without it the file's own modification time counts.
  <root>/<lid hex>/user.json
        the user state object of the library entry (default {}), one for
        all the courses of the entry, as an application server keeps it.
  <root>/<lid hex>/<cid hex>/images/<name>   course images
  <root>/images/<name>                       images shared by every course
  <root>/<lid hex>/<cid hex>/media/<mid hex>[L].mave

Identifiers are 24 lowercase hexadecimal digits.

Application server (https://<server host>/?p=1&v=<n>&u=<publisher>; the query
must hold p=1, a decimal v and a 24-hex-digit u, equal to --publisher when
given, else 400):
  POST /  body = kind byte, format byte 1, then:
    11  lid, cid, sync (8 bytes, big-endian signed; 34 bytes in all):
        200 {"crs": {"info": .., "data": ..}, "user": {"data": <user state>}}
        "crs" only when sync <= 0 or sync < the course's modified time.
        "user" is the per-user member and is always sent: the user state of
        the library entry, the same for each of its courses. Unknown course: 404.
    110 lid, cid, media id, spans (4 bytes each)   -> 200, recorded as a report
    111 lid, cid, payload                          -> 200, recorded as a report;
        the payload is the exam result record: exam id (12 bytes), the number
        of correct answers (1 byte), then 13 bytes per answer. When the exam
        is an item of the course and the share of correct answers (percent,
        rounded half up) reaches its "mark", the exam is passed: its id joins
        the "exams" of the user state that later refreshes of any course of
        this library entry send, as an application server records a pass.
        Passes are kept in <state>/passed.json, so a restarted server still
        knows them.
    50  lid, exam id (26 bytes)  -> 200, header "x-wait: N" when a wait is set
    anything else, a format byte other than 1 or a wrong length -> 400
  GET /img/<name>   the image (course images, then shared ones), else 404
  GET /player/      the version body "minimum-latest" (default "32-32")
  GET /player/help/...  a small HTML page

Content hosts (http or https, host "dl<N>.<cdn domain>", any N):
  GET /<lid>/<cid>/<mid>[L].mave?bytes=B&r=R&f=F&v=V  (keys in any order;
      all four decimal, else 400) -> 200 with the file's bytes from offset B
      to the end, Content-Length set. B past the end of the file -> 400 (the
      client should start a fresh copy). Unknown file -> 580 (the status with
      which a content host says it does not know the file).

The web host answers any GET with a small HTML page; any other host name is
answered 502 (CONNECT included), as a proxy that cannot reach it would.

Control endpoints, on the server's own address (http://127.0.0.1:<port>/...):
  GET  /__log       JSON list of every request, in arrival order:
                    {"seq", "method", "url" (absolute, original host name),
                     "scheme", "host", "path", "query", "headers" (object,
                     lower-case names), "body" (hex), "status" (0 while
                     unanswered), "sent" (body bytes sent), "outcome" ("ok",
                     "reset", "closed", "unterminated", "stalled", "dropped",
                     "client-closed",
                     for CONNECT "tunnel", "refused", "closed", "garbage",
                     "tls-failed: ..."),
                     "rule" (index of the rule applied, or -1)}
                    CONNECT requests appear with method "CONNECT" and the
                    url "host:port".
  GET  /__reports   JSON list of {"seq", "kind", "lid", "cid", "payload",
                    "body"} (hex) for the kinds 110 and 111
  GET  /__control   current rules (with their counters), version, exam wait
  POST /__control   JSON object, every member optional:
                    "rules": [..] replaces the rules, "add": rule or [rules]
                    appends, "version": text, "exam_wait": N or null,
                    "clear_log": true. Answers like GET.
  POST /__reset     no rules, empty log, reports and passes, start-up version
                    and wait
  POST /__shutdown  stops the server

Rules (misbehaviour on purpose). A request is checked against the rules in
order; the first rule whose criteria match and whose window is open applies.
Criteria (all optional; globs are case-insensitive fnmatch patterns):
  "host": glob on the host name        "path": glob on the path (no query)
  "url": glob on the absolute URL      "method": e.g. "GET"
  "scheme": "http" or "https"          "kind": first body byte (POST kinds)
  "skip": let this many matching requests pass first (default 0)
  "times": apply to this many matching requests after that (default: all)
Every rule whose criteria match counts the request, applied or not.
Actions for requests:
  "status": N      answer N with an empty body ("headers": {..} and "body":
                   text may be added; a 3xx gets no Location unless given)
  "delay": s       wait s seconds before answering (with any other action)
  "reset_after": N the normal answer, reset (TCP RST) after N body bytes
  "reset_every": N reset at every multiple of N of the file offset: a request
                   from offset B gets the bytes up to the next multiple of N,
                   so a client resuming from its size advances N at a time
  "close_after": N like reset_after, but a plain close (FIN)
  "stall_after": N send the headers and N body bytes, then nothing until the
                   client gives up ("stall_seconds", default 600)
  "rate": B        trickle the body at B bytes per second
  "drop": true     close the connection without any answer
  "pause_after": N send N body bytes, then nothing for "pause_seconds"
                   (default 2), then the rest
  "framing": how the end of the body is told (with any other action):
         "length"       Content-Length (the default)
         "chunked"      chunked transfer coding with its closing chunk
         "chunked-open" chunked, but without the closing chunk: after the
                        last byte the connection is closed (FIN)
         "close"        an HTTP/1.0 answer without a length: the body ends
                        where the connection is closed (FIN)
  "serve": NAME    a content host answers from the media file NAME of the
                   same course instead (say, the copy in another format)
Actions for CONNECT (a rule with "tls" applies to CONNECT requests only):
  "tls": "refuse"     answer the CONNECT with 502
         "close"      accept the CONNECT, then close before the handshake
         "garbage"    accept the CONNECT, then send bytes that are not TLS
         "untrusted"  a certificate from a second CA that nobody trusts
         "wrong-host" a certificate for another host name, from the trusted CA
"""

import argparse
import datetime
import fnmatch
import http
import ipaddress
import json
import mimetypes
import os
import re
import secrets
import select
import shutil
import signal
import socket
import socketserver
import ssl
import stat
import struct
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import urllib.parse

HEX24 = re.compile(r"[0-9a-f]{24}")
MEDIA_NAME = re.compile(r"[0-9a-f]{24}L?\.mave")
HOST_NAME = re.compile(r"[A-Za-z0-9]([A-Za-z0-9.-]{0,251}[A-Za-z0-9])?")
DECIMAL = re.compile(r"[0-9]{1,18}")

KIND_REFRESH = 11
KIND_EXAM_CHECK = 50
KIND_VIEW_REPORT = 110
KIND_EXAM_REPORT = 111
ID_LEN = 12
HEADER_END = 26  # kind, format, two identifiers
UNKNOWN_FILE_STATUS = 580

MAX_HEADER_BYTES = 64 * 1024
MAX_BODY_BYTES = 64 * 1024 * 1024
IDLE_SECONDS = 120
CHUNK = 64 * 1024

stopping = threading.Event()
verbose = False


def note(text):
    if verbose:
        sys.stderr.write("course_server: %s\n" % text)
        sys.stderr.flush()


# --------------------------------------------------------------------------
# Certificates


class Authority:
    """The test CA, a second CA that no client trusts, and leaf certificates
    made per host name on first use. One leaf key serves every host: making a
    key is the slow part, and nothing here needs them to differ."""

    def __init__(self, folder):
        self.folder = folder
        self.lock = threading.Lock()
        self.contexts = {}
        os.makedirs(folder, exist_ok=True)
        self.config = os.path.join(folder, "openssl.cnf")
        with open(self.config, "w") as out:
            out.write(
                "[req]\n"
                "distinguished_name = dn\n"
                "prompt = no\n"
                "[dn]\n"
                "CN = Marendo Course Server Test CA\n"
                "[ca_ext]\n"
                "basicConstraints = critical, CA:TRUE\n"
                "keyUsage = critical, keyCertSign, cRLSign\n"
                "subjectKeyIdentifier = hash\n"
            )
        self.leaf_folder = os.path.join(folder, "leaf")
        fresh = self._ensure_ca("ca", "Marendo Course Server Test CA")
        fresh |= self._ensure_ca("other-ca", "Marendo Untrusted Test CA")
        self.leaf_key = os.path.join(folder, "leaf.key")
        if fresh or not os.path.exists(self.leaf_key):
            self._run(["genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256",
                       "-out", self.leaf_key])
            shutil.rmtree(self.leaf_folder, ignore_errors=True)
        os.makedirs(self.leaf_folder, exist_ok=True)

    @property
    def ca_file(self):
        return os.path.join(self.folder, "ca.pem")

    def _run(self, arguments):
        result = subprocess.run(["openssl"] + arguments, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if result.returncode != 0:
            raise RuntimeError("openssl %s failed: %s" % (arguments[0], result.stderr.decode(errors="replace")))

    def _ensure_ca(self, stem, name):
        key = os.path.join(self.folder, stem + ".key")
        pem = os.path.join(self.folder, stem + ".pem")
        if os.path.exists(key) and os.path.exists(pem):
            return False
        self._run(["genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256", "-out", key])
        self._run(["req", "-config", self.config, "-x509", "-new", "-key", key, "-sha256",
                   "-days", "3650", "-subj", "/CN=" + name, "-extensions", "ca_ext", "-out", pem + ".tmp"])
        os.replace(pem + ".tmp", pem)
        return True

    def _leaf(self, host, issuer):
        stem = os.path.join(self.leaf_folder, "%s@%s" % (host, issuer))
        pem = stem + ".pem"
        if os.path.exists(pem):
            return pem
        try:
            ipaddress.ip_address(host)
            alt = "IP:" + host
        except ValueError:
            alt = "DNS:" + host
        with open(stem + ".ext", "w") as out:
            out.write("[leaf]\n"
                      "basicConstraints = critical, CA:FALSE\n"
                      "keyUsage = critical, digitalSignature, keyEncipherment\n"
                      "extendedKeyUsage = serverAuth\n"
                      "subjectAltName = %s\n"
                      "subjectKeyIdentifier = hash\n"
                      "authorityKeyIdentifier = keyid\n" % alt)
        self._run(["req", "-config", self.config, "-new", "-key", self.leaf_key,
                   "-subj", "/CN=" + host, "-out", stem + ".csr"])
        # Back-dated a little: a client whose clock is a second behind must
        # not see a certificate from the future.
        self._run(["x509", "-req", "-in", stem + ".csr",
                   "-CA", os.path.join(self.folder, issuer + ".pem"),
                   "-CAkey", os.path.join(self.folder, issuer + ".key"),
                   "-set_serial", str(secrets.randbits(63)), "-days", "825", "-sha256",
                   "-extfile", stem + ".ext", "-extensions", "leaf", "-out", pem + ".tmp"])
        os.replace(pem + ".tmp", pem)
        return pem

    def context(self, host, trusted=True):
        issuer = "ca" if trusted else "other-ca"
        with self.lock:
            context = self.contexts.get((host, issuer))
            if context is None:
                pem = self._leaf(host, issuer)
                context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
                context.load_cert_chain(pem, self.leaf_key)
                self.contexts[(host, issuer)] = context
            return context


# --------------------------------------------------------------------------
# Shared state: rules, log, reports, settings


RULE_KEYS = {
    "name": str, "host": str, "path": str, "url": str, "method": str, "scheme": str,
    "kind": int, "skip": int, "times": int,
    "status": int, "headers": dict, "body": str, "delay": (int, float),
    "reset_after": int, "reset_every": int, "close_after": int, "stall_after": int,
    "stall_seconds": (int, float), "rate": int, "drop": bool, "tls": str,
    "framing": str, "pause_after": int, "pause_seconds": (int, float), "serve": str,
}
FRAMINGS = ("length", "chunked", "chunked-open", "close")
TLS_MODES = ("refuse", "close", "garbage", "untrusted", "wrong-host")


def check_rule(rule):
    if not isinstance(rule, dict):
        raise ValueError("a rule is a JSON object")
    for key, value in rule.items():
        kind = RULE_KEYS.get(key)
        if kind is None:
            raise ValueError("unknown rule key %r" % key)
        if isinstance(value, bool) and kind is not bool:
            raise ValueError("rule key %r: wrong type" % key)
        if not isinstance(value, kind):
            raise ValueError("rule key %r: wrong type" % key)
    if "tls" in rule and rule["tls"] not in TLS_MODES:
        raise ValueError("tls must be one of %s" % ", ".join(TLS_MODES))
    if "framing" in rule and rule["framing"] not in FRAMINGS:
        raise ValueError("framing must be one of %s" % ", ".join(FRAMINGS))
    for key in ("reset_every", "rate"):
        if key in rule and rule[key] <= 0:
            raise ValueError("%s must be positive" % key)
    return {"rule": dict(rule), "seen": 0, "applied": 0}


def glob(pattern, text):
    return fnmatch.fnmatchcase(text.lower(), pattern.lower())


class State:
    def __init__(self, version, exam_wait, passed_file):
        self.lock = threading.Lock()
        self.start_version = version
        self.start_exam_wait = exam_wait
        self.version = version
        self.exam_wait = exam_wait
        self.rules = []
        self.log = []
        self.reports = []
        self.seq = 0
        self.passed_file = passed_file
        self.passed = self._read_passed()

    def reset(self):
        with self.lock:
            self.version = self.start_version
            self.exam_wait = self.start_exam_wait
            self.rules = []
            self.log = []
            self.reports = []
            self.passed = {}
            self._write_passed()

    # Passed exams by library entry: {"<lid>": [exam id, ...]}.
    def _read_passed(self):
        try:
            with open(self.passed_file, encoding="utf-8") as source:
                passed = json.load(source)
        except (OSError, ValueError):
            return {}
        if not isinstance(passed, dict):
            return {}
        return {key: [exam for exam in value if isinstance(exam, str) and HEX24.fullmatch(exam)]
                for key, value in passed.items() if HEX24.fullmatch(key) and isinstance(value, list)}

    def _write_passed(self):
        part = self.passed_file + ".part"
        with open(part, "w", encoding="utf-8") as out:
            json.dump(self.passed, out)
        os.replace(part, self.passed_file)

    def add_pass(self, lid, exam):
        with self.lock:
            exams = self.passed.setdefault(lid, [])
            if exam not in exams:
                exams.append(exam)
                self._write_passed()

    def passes(self, lid):
        with self.lock:
            return list(self.passed.get(lid, []))

    def new_entry(self, **fields):
        with self.lock:
            self.seq += 1
            entry = {"seq": self.seq}
            entry.update(fields)
            entry.update(status=0, sent=0, outcome="", rule=-1)
            self.log.append(entry)
            return entry

    def update(self, entry, **fields):
        with self.lock:
            entry.update(fields)

    def add_report(self, report):
        with self.lock:
            self.seq += 1
            report["seq"] = self.seq
            self.reports.append(report)

    def pick(self, connect, facts):
        """The rule that applies to this request, as (index, rule) or (-1, None)."""
        chosen = (-1, None)
        with self.lock:
            for index, slot in enumerate(self.rules):
                rule = slot["rule"]
                if ("tls" in rule) != connect:
                    continue
                if not self._matches(rule, facts):
                    continue
                slot["seen"] += 1
                if chosen[1] is not None:
                    continue
                if slot["seen"] <= rule.get("skip", 0):
                    continue
                if "times" in rule and slot["applied"] >= rule["times"]:
                    continue
                slot["applied"] += 1
                chosen = (index, dict(rule))
        return chosen

    @staticmethod
    def _matches(rule, facts):
        for key in ("host", "path", "url"):
            if key in rule and not glob(rule[key], facts.get(key, "")):
                return False
        if "method" in rule and rule["method"].upper() != facts.get("method", ""):
            return False
        if "scheme" in rule and rule["scheme"].lower() != facts.get("scheme", ""):
            return False
        if "kind" in rule and rule["kind"] != facts.get("kind"):
            return False
        return True

    def describe(self, port, ca):
        with self.lock:
            return {
                "port": port, "ca": ca, "version": self.version, "exam_wait": self.exam_wait,
                "rules": [dict(slot["rule"], seen=slot["seen"], applied=slot["applied"]) for slot in self.rules],
            }

    def snapshot(self, which):
        with self.lock:
            return json.loads(json.dumps(getattr(self, which)))


# --------------------------------------------------------------------------
# HTTP plumbing


class Request:
    def __init__(self, method, target, version, headers, body):
        self.method = method
        self.target = target
        self.version = version
        self.headers = headers  # list of (name, value)
        self.body = body

    def header(self, name):
        name = name.lower()
        values = [value for key, value in self.headers if key.lower() == name]
        return ", ".join(values) if values else None

    def header_object(self):
        result = {}
        for key, value in self.headers:
            key = key.lower()
            result[key] = result[key] + ", " + value if key in result else value
        return result

    def keep_alive(self):
        connection = (self.header("Connection") or self.header("Proxy-Connection") or "").lower()
        if self.version == "HTTP/1.0":
            return "keep-alive" in connection
        return "close" not in connection


class BadRequest(Exception):
    pass


def read_line(reader, budget):
    line = reader.readline(budget + 1)
    if len(line) > budget:
        raise BadRequest("header too long")
    return line


def read_request(reader):
    """One request from the stream, or None when the client has gone."""
    line = reader.readline(MAX_HEADER_BYTES + 1)
    while line in (b"\r\n", b"\n"):  # stray blank lines between requests
        line = reader.readline(MAX_HEADER_BYTES + 1)
    if not line:
        return None
    if len(line) > MAX_HEADER_BYTES:
        raise BadRequest("request line too long")
    parts = line.decode("latin-1").rstrip("\r\n").split()
    if len(parts) != 3 or not parts[2].startswith("HTTP/"):
        raise BadRequest("malformed request line")
    method, target, version = parts
    headers = []
    budget = MAX_HEADER_BYTES
    while True:
        line = read_line(reader, budget)
        budget -= len(line)
        if not line:
            return None
        if line in (b"\r\n", b"\n"):
            break
        text = line.decode("latin-1").rstrip("\r\n")
        if text[:1] in (" ", "\t") and headers:
            name, value = headers[-1]
            headers[-1] = (name, value + " " + text.strip())
            continue
        name, colon, value = text.partition(":")
        if not colon:
            raise BadRequest("malformed header")
        headers.append((name.strip(), value.strip()))
    request = Request(method.upper(), target, version, headers, b"")
    if (request.header("Transfer-Encoding") or "").lower().endswith("chunked"):
        request.body = read_chunked(reader)
    else:
        length = request.header("Content-Length")
        if length:
            if not DECIMAL.fullmatch(length.strip()) or int(length) > MAX_BODY_BYTES:
                raise BadRequest("bad Content-Length")
            request.body = reader.read(int(length))
            if len(request.body) != int(length):
                return None
    return request


def read_chunked(reader):
    body = bytearray()
    while True:
        size_line = read_line(reader, 1024).decode("latin-1").strip()
        try:
            size = int(size_line.split(";")[0] or "0", 16)
        except ValueError:
            raise BadRequest("bad chunk size")
        if size == 0:
            while read_line(reader, MAX_HEADER_BYTES) not in (b"\r\n", b"\n", b""):
                pass
            return bytes(body)
        body += reader.read(size)
        reader.readline(3)
        if len(body) > MAX_BODY_BYTES:
            raise BadRequest("body too large")


def reason(status):
    try:
        return http.HTTPStatus(status).phrase
    except ValueError:
        return "Status %d" % status


def wait_drained(sock, seconds=2.0):
    """Waits until the peer has acknowledged everything written, so that a
    reset that follows cannot throw away bytes still in the send queue."""
    try:
        import fcntl
        import termios
    except ImportError:
        time.sleep(0.2)
        return
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            queued = struct.unpack("i", fcntl.ioctl(sock.fileno(), termios.TIOCOUTQ, b"\0\0\0\0"))[0]
        except OSError:
            return
        if queued == 0:
            return
        time.sleep(0.005)


def hard_reset(sock):
    wait_drained(sock)
    # Give the client a moment to read what arrived; a reset may otherwise
    # reach its socket before the data is handed to the application.
    time.sleep(0.1)
    try:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    except OSError:
        pass
    close_quietly(sock)


def soft_close(sock):
    try:
        sock.shutdown(socket.SHUT_WR)
    except OSError:
        pass
    time.sleep(0.05)
    close_quietly(sock)


def close_quietly(sock):
    try:
        sock.close()
    except OSError:
        pass


class ConnectionEnded(Exception):
    """The connection is finished with (reset, closed, stalled or gone)."""


# --------------------------------------------------------------------------
# The server


class CourseServer(socketserver.ThreadingMixIn, socketserver.TCPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 128

    def __init__(self, options, authority, state):
        self.options = options
        self.authority = authority
        self.state = state
        self.cdn_host = re.compile(r"dl([0-9]+)\." + re.escape(options.cdn_domain.lower()))
        socketserver.TCPServer.__init__(self, ("127.0.0.1", options.port), Handler)
        self.port = self.server_address[1]

    def classify(self, host):
        host = host.lower()
        if host == self.options.server_host.lower():
            return "app"
        if self.cdn_host.fullmatch(host):
            return "cdn"
        if host == self.options.web_host.lower():
            return "web"
        return None

    def is_self(self, host, port):
        return host in ("127.0.0.1", "localhost", "[::1]", "::1") and port == self.port


def split_host_port(text, default_port):
    text = text.strip()
    if text.startswith("["):
        host, _, rest = text[1:].partition("]")
        port = rest[1:] if rest.startswith(":") else ""
    else:
        host, _, port = text.rpartition(":") if text.count(":") == 1 else (text, "", "")
    if not port:
        return host.lower(), default_port
    if not DECIMAL.fullmatch(port):
        raise BadRequest("bad port")
    return host.lower(), int(port)


class Handler(socketserver.BaseRequestHandler):
    def setup(self):
        self.sock = self.request
        self.sock.settimeout(IDLE_SECONDS)
        self.reader = self.sock.makefile("rb")
        self.tunnel = None  # (host, port) inside a CONNECT tunnel

    def finish(self):
        close_quietly(self.reader)
        close_quietly(self.sock)

    def handle(self):
        try:
            while not stopping.is_set():
                try:
                    request = read_request(self.reader)
                    if request is None:
                        return
                    if request.method == "CONNECT" and self.tunnel is None:
                        if not self.connect(request):
                            return
                        continue
                    if not self.serve(request):
                        return
                except BadRequest as problem:
                    self.send_simple(400, str(problem).encode(), close=True)
                    return
        except ConnectionEnded:
            pass
        except (OSError, ssl.SSLError) as problem:
            note("connection ended: %s" % problem)
        except Exception:
            # A fault of this server: tell the client plainly instead of
            # leaving it waiting, and show where it happened.
            traceback.print_exc(file=sys.stderr)
            try:
                self.send_simple(500, b"course server fault", close=True)
            except ConnectionEnded:
                pass

    # ---- CONNECT

    def connect(self, request):
        server = self.server
        try:
            host, port = split_host_port(request.target, 443)
        except BadRequest:
            self.send_simple(400, b"bad CONNECT target", close=True)
            return False
        entry = server.state.new_entry(method="CONNECT", url="%s:%d" % (host, port), scheme="",
                                       host=host, path="", query="", headers=request.header_object(),
                                       body=request.body.hex())
        index, rule = server.state.pick(True, {"host": host, "url": "%s:%d" % (host, port),
                                               "method": "CONNECT", "path": "", "scheme": "https"})
        mode = rule["tls"] if rule else None
        server.state.update(entry, rule=index)
        if mode == "refuse" or not HOST_NAME.fullmatch(host) or server.classify(host) is None:
            server.state.update(entry, status=502, outcome="refused")
            self.send_simple(502, b"", close=True)
            return False
        self.write(b"HTTP/1.1 200 Connection established\r\n\r\n")
        server.state.update(entry, status=200)
        if mode == "close":
            server.state.update(entry, outcome="closed")
            soft_close(self.sock)
            return False
        if mode == "garbage":
            server.state.update(entry, outcome="garbage")
            self.write(b"this is not a TLS server hello\r\n" * 8)
            soft_close(self.sock)
            return False
        name = "wrong-host.invalid" if mode == "wrong-host" else host
        try:
            context = server.authority.context(name, trusted=(mode != "untrusted"))
        except (RuntimeError, OSError, ssl.SSLError) as problem:
            server.state.update(entry, outcome="tls-failed: %s" % problem)
            return False
        self.sock.settimeout(15)
        close_quietly(self.reader)
        try:
            secure = context.wrap_socket(self.sock, server_side=True)
        except (ssl.SSLError, OSError) as problem:
            server.state.update(entry, outcome="tls-failed: %s" % (getattr(problem, "reason", None) or problem))
            return False
        secure.settimeout(IDLE_SECONDS)
        self.sock = secure
        self.reader = secure.makefile("rb")
        self.tunnel = (host, port)
        server.state.update(entry, outcome="tunnel")
        return True

    # ---- requests

    def serve(self, request):
        """Answers one request; returns whether the connection stays open."""
        server = self.server
        target = request.target
        if self.tunnel is not None:
            scheme = "https"
            host, port = self.tunnel
            if "://" in target:
                target = urllib.parse.urlsplit(target)._replace(scheme="", netloc="").geturl() or "/"
        elif "://" in target:
            parts = urllib.parse.urlsplit(target)
            scheme = parts.scheme.lower()
            host, port = split_host_port(parts.netloc, 443 if scheme == "https" else 80)
            rest = target.split("://", 1)[1]
            cuts = [at for at in (rest.find("/"), rest.find("?")) if at >= 0]
            target = rest[min(cuts):] if cuts else "/"
        else:
            # Origin form outside a tunnel: a request to the server itself, or
            # one sent straight to it with a Host header (curl --resolve).
            scheme = "http"
            host, port = split_host_port(request.header("Host") or "127.0.0.1:%d" % server.port, 80)
        if self.tunnel is None and server.is_self(host, port):
            return self.control(request, target)
        if not target.startswith("/"):
            target = "/" + target
        path, _, query = target.partition("?")
        default_port = 443 if scheme == "https" else 80
        authority = host if port == default_port else "%s:%d" % (host, port)
        url = "%s://%s%s" % (scheme, authority, target)
        kind = request.body[0] if request.body else None
        entry = server.state.new_entry(method=request.method, url=url, scheme=scheme, host=host,
                                       path=path, query=query, headers=request.header_object(),
                                       body=request.body.hex())
        index, rule = server.state.pick(False, {"host": host, "path": urllib.parse.unquote(path),
                                                "url": url, "method": request.method,
                                                "scheme": scheme, "kind": kind})
        server.state.update(entry, rule=index)
        rule = rule or {}
        keep = request.keep_alive()
        if rule.get("delay"):
            if stopping.wait(rule["delay"]):
                raise ConnectionEnded()
        if rule.get("drop"):
            server.state.update(entry, outcome="dropped")
            hard_reset(self.sock)
            raise ConnectionEnded()
        if "status" in rule:
            headers = list((rule.get("headers") or {}).items())
            body = rule.get("body", "").encode()
            answer = (rule["status"], headers, body)
        else:
            site = server.classify(host)
            try:
                if site == "app":
                    answer = self.app(request, path, query)
                elif site == "cdn":
                    answer = self.cdn(request, path, query, rule.get("serve"))
                elif site == "web":
                    answer = (200, [("Content-Type", "text/html; charset=utf-8")],
                              b"<html><body><p>Marendo course server: %s</p></body></html>" % url.encode())
                else:
                    answer = (502, [], b"")
            except BadRequest as problem:
                answer = (400, [("Content-Type", "text/plain")], str(problem).encode())
        return self.respond(request, entry, answer, rule, keep)

    def respond(self, request, entry, answer, rule, keep):
        status, headers, body = answer
        state = self.server.state
        # body is bytes, or (path, offset, length) for a media file.
        if isinstance(body, tuple):
            file_path, offset, length = body
        else:
            file_path, offset, length = None, 0, len(body)
        framing = rule.get("framing", "length")
        chunked = framing in ("chunked", "chunked-open")
        if framing == "close":
            keep = False  # the end of the body is the end of the connection
        head = ["HTTP/%s %d %s" % ("1.0" if framing == "close" else "1.1", status, reason(status))]
        names = {name.lower() for name, _ in headers}
        for name, value in headers:
            head.append("%s: %s" % (name, value if isinstance(value, str) else json.dumps(value)))
        if chunked:
            head.append("Transfer-Encoding: chunked")
        elif "content-length" not in names and framing == "length":
            head.append("Content-Length: %d" % length)
        if "date" not in names:
            head.append("Date: %s" % datetime.datetime.now(datetime.timezone.utc).strftime("%a, %d %b %Y %H:%M:%S GMT"))
        head.append("Connection: %s" % ("keep-alive" if keep else "close"))
        state.update(entry, status=status)

        limit, ending = None, None
        for key, how in (("reset_after", "reset"), ("close_after", "closed"), ("stall_after", "stalled")):
            if key in rule and (limit is None or rule[key] < limit):
                limit, ending = max(0, rule[key]), how
        if "reset_every" in rule:
            every = rule["reset_every"]
            cut = every - (offset % every)
            if limit is None or cut < limit:
                limit, ending = cut, "reset"
        if request.method == "HEAD":
            length = 0
        if limit is not None and limit >= length:
            limit, ending = None, None  # the whole body fits: nothing to break

        try:
            self.write(("\r\n".join(head) + "\r\n\r\n").encode("latin-1"))
            sent = self.send_body(entry, file_path, body, offset, length if limit is None else limit,
                                  rule.get("rate"), chunked, rule.get("pause_after"),
                                  rule.get("pause_seconds", 2))
            if ending is None and framing == "chunked":
                self.write(b"0\r\n\r\n")
        except (OSError, ssl.SSLError):
            state.update(entry, outcome="client-closed")
            raise ConnectionEnded()
        state.update(entry, sent=sent)
        if ending is None and framing == "chunked-open":
            ending = "unterminated"
        if ending is None:
            state.update(entry, outcome="ok")
            if framing == "close":
                soft_close(self.sock)
            return keep
        state.update(entry, outcome=ending)
        if ending == "reset":
            hard_reset(self.sock)
        elif ending in ("closed", "unterminated"):
            soft_close(self.sock)
        else:
            self.stall(rule.get("stall_seconds", 600))
            close_quietly(self.sock)
        raise ConnectionEnded()

    def send_body(self, entry, file_path, body, offset, count, rate, chunked=False, pause_after=None,
                  pause_seconds=0):
        def pieces():
            if file_path is None:
                yield body[:count]
                return
            with open(file_path, "rb") as source:
                source.seek(offset)
                left = count
                while left > 0:
                    block = source.read(min(CHUNK, left))
                    if not block:
                        return
                    left -= len(block)
                    yield block

        def split_at_pause():
            """The pieces, cut where the pause falls, so that exactly
            pause_after bytes are out before it."""
            done = 0
            for block in pieces():
                if pause_after is not None and done < pause_after < done + len(block):
                    yield block[:pause_after - done]
                    block = block[pause_after - done:]
                    done = pause_after
                done += len(block)
                yield block

        def put(piece):
            if not piece:
                return
            self.write(b"%x\r\n%s\r\n" % (len(piece), piece) if chunked else piece)

        sent = 0
        began = time.monotonic()
        step = max(1, rate // 20) if rate else None
        for block in split_at_pause():
            if sent == pause_after and sent > 0 and stopping.wait(pause_seconds):
                raise ConnectionEnded()
            if step is None:
                put(block)
                sent += len(block)
                self.server.state.update(entry, sent=sent)
                continue
            for start in range(0, len(block), step):
                piece = block[start:start + step]
                due = began + (sent + len(piece)) / rate
                pause = due - time.monotonic()
                if pause > 0 and stopping.wait(pause):
                    raise ConnectionEnded()
                put(piece)
                sent += len(piece)
                self.server.state.update(entry, sent=sent)
        return sent

    def stall(self, seconds):
        """Sends nothing more until the client closes, the time is up or the
        server stops."""
        deadline = time.monotonic() + seconds
        raw = self.sock
        while not stopping.is_set() and time.monotonic() < deadline:
            try:
                ready, _, _ = select.select([raw], [], [], 0.25)
            except (OSError, ValueError):
                return
            if ready:
                try:
                    if not raw.recv(4096):
                        return
                except ssl.SSLWantReadError:
                    continue
                except (OSError, ssl.SSLError):
                    return

    def write(self, data):
        self.sock.sendall(data)

    def send_simple(self, status, body, close=False, content_type="text/plain"):
        head = "HTTP/1.1 %d %s\r\nContent-Type: %s\r\nContent-Length: %d\r\nConnection: %s\r\n\r\n" % (
            status, reason(status), content_type, len(body), "close" if close else "keep-alive")
        try:
            self.write(head.encode("latin-1") + body)
        except (OSError, ssl.SSLError):
            raise ConnectionEnded()

    # ---- application server

    def app(self, request, path, query):
        options = self.server.options
        fields = urllib.parse.parse_qs(query, keep_blank_values=True)
        p = fields.get("p", [""])[0]
        v = fields.get("v", [""])[0]
        u = fields.get("u", [""])[0]
        if p != "1" or not DECIMAL.fullmatch(v) or not HEX24.fullmatch(u.lower()):
            raise BadRequest("the address needs p=1, a decimal v and a 24-digit u")
        if options.publisher and u.lower() != options.publisher.lower():
            raise BadRequest("unknown publisher")
        if path == "/" and request.method == "POST":
            return self.app_post(request.body)
        if path.startswith("/img/") and request.method in ("GET", "HEAD"):
            return self.image(urllib.parse.unquote(path[len("/img/"):]))
        if path == "/player/" and request.method in ("GET", "HEAD"):
            with self.server.state.lock:
                version = self.server.state.version
            return 200, [("Content-Type", "text/plain")], version.encode()
        if path.startswith("/player/help/") and request.method in ("GET", "HEAD"):
            return 200, [("Content-Type", "text/html; charset=utf-8")], \
                b"<html><body><h1>Marendo help</h1><p>%s</p></body></html>" % path.encode()
        return 404, [], b""

    def app_post(self, body):
        if len(body) < 2 or body[1] != 1:
            raise BadRequest("a body starts with a kind byte and the format byte 1")
        kind = body[0]
        if kind == KIND_REFRESH:
            if len(body) != HEADER_END + 8:
                raise BadRequest("a refresh body is 34 bytes")
            lid, cid = body[2:14].hex(), body[14:26].hex()
            sync = struct.unpack(">q", body[26:34])[0]
            return self.refresh(lid, cid, sync)
        if kind in (KIND_VIEW_REPORT, KIND_EXAM_REPORT):
            if len(body) < HEADER_END:
                raise BadRequest("a report starts with the kind, the format and two identifiers")
            if kind == KIND_VIEW_REPORT and (len(body) < HEADER_END + ID_LEN or (len(body) - HEADER_END - ID_LEN) % 4):
                raise BadRequest("a viewing report holds a media identifier and 4-byte spans")
            lid, cid = body[2:14].hex(), body[14:26].hex()
            self.server.state.add_report({"kind": kind, "lid": lid, "cid": cid,
                                          "payload": body[HEADER_END:].hex(), "body": body.hex()})
            if kind == KIND_EXAM_REPORT:
                self.record_pass(lid, cid, body[HEADER_END:])
            return 200, [], b""
        if kind == KIND_EXAM_CHECK:
            if len(body) != HEADER_END:
                raise BadRequest("an exam check is 26 bytes")
            with self.server.state.lock:
                wait = self.server.state.exam_wait
            headers = [] if wait is None else [("x-wait", str(wait))]
            return 200, headers, b""
        raise BadRequest("unknown request kind %d" % kind)

    def course_file(self, lid, cid):
        return os.path.join(self.server.options.root, lid, cid, "course.json")

    def read_course(self, lid, cid):
        """The course document as an object (FileNotFoundError, OSError or
        ValueError when it cannot be read)."""
        with open(self.course_file(lid, cid), "rb") as source:
            course = json.loads(source.read().decode("utf-8"))
        if not isinstance(course, dict):
            raise ValueError("course.json is not an object")
        return course

    def read_user(self, lid):
        """The user state of the library entry ({} when it has none; OSError
        or ValueError when it cannot be read)."""
        try:
            with open(os.path.join(self.server.options.root, lid, "user.json"), "rb") as source:
                user = json.loads(source.read().decode("utf-8"))
        except FileNotFoundError:
            return {}
        if not isinstance(user, dict):
            raise ValueError("user.json is not an object")
        return user

    def refresh(self, lid, cid, sync):
        try:
            course = self.read_course(lid, cid)
            modified = course.get("modified")
            if not isinstance(modified, int) or isinstance(modified, bool):
                modified = int(os.stat(self.course_file(lid, cid)).st_mtime * 1000)
        except FileNotFoundError:
            return 404, [], b""
        except (OSError, ValueError, AttributeError) as problem:
            return 500, [("Content-Type", "text/plain")], ("bad course.json: %s" % problem).encode()
        try:
            user = self.read_user(lid)
        except (OSError, ValueError) as problem:
            return 500, [("Content-Type", "text/plain")], ("bad user.json: %s" % problem).encode()
        passes = self.server.state.passes(lid)
        if passes:
            exams = user.get("exams")
            exams = list(exams) if isinstance(exams, list) else []
            user["exams"] = exams + [exam for exam in passes if exam not in exams]
        reply = {}
        if sync <= 0 or sync < modified:
            reply["crs"] = {"info": course.get("info", {}), "data": course.get("data", [])}
        reply["user"] = {"data": user}
        return 200, [("Content-Type", "application/json")], json.dumps(reply, ensure_ascii=False).encode("utf-8")

    def record_pass(self, lid, cid, record):
        """Keeps the exam of a result record as passed when its correct
        answers reach the exam's mark."""
        if len(record) < ID_LEN + 1:
            return
        exam_id, correct = record[:ID_LEN].hex(), record[ID_LEN]
        try:
            items = self.read_course(lid, cid).get("data")
        except (OSError, ValueError, AttributeError):
            return
        for item in items if isinstance(items, list) else []:
            if not isinstance(item, dict) or item.get("_id") != exam_id or item.get("type") != "exm":
                continue
            questions = item.get("items")
            settings = item.get("exam")
            if not isinstance(questions, list) or not questions or not isinstance(settings, dict):
                return
            mark = settings.get("mark", 0)
            mark = mark if isinstance(mark, int) and not isinstance(mark, bool) else 0
            # Whole percent, halves rounded up, as the program scores it.
            percent = (200 * correct + len(questions)) // (2 * len(questions))
            if percent >= mark:
                self.server.state.add_pass(lid, exam_id)
            return

    def image(self, name):
        if not name or "/" in name or "\\" in name or name in (".", ".."):
            return 404, [], b""
        root = self.server.options.root
        candidates = [os.path.join(root, "images", name)]
        try:
            for lid in sorted(os.listdir(root)):
                if HEX24.fullmatch(lid):
                    for cid in sorted(os.listdir(os.path.join(root, lid))):
                        candidates.append(os.path.join(root, lid, cid, "images", name))
        except OSError:
            pass
        for candidate in candidates:
            try:
                with open(candidate, "rb") as source:
                    data = source.read()
            except OSError:
                continue
            kind = mimetypes.guess_type(name)[0] or "application/octet-stream"
            return 200, [("Content-Type", kind)], data
        return 404, [], b""

    # ---- content hosts

    def cdn(self, request, path, query, serve=None):
        if request.method not in ("GET", "HEAD"):
            return 405, [], b""
        parts = path.split("/")
        if len(parts) != 4 or parts[0] != "" or not HEX24.fullmatch(parts[1]) \
                or not HEX24.fullmatch(parts[2]) or not MEDIA_NAME.fullmatch(parts[3]):
            return 404, [], b""
        if serve is not None:
            if not MEDIA_NAME.fullmatch(serve):
                return 404, [], b""
            parts[3] = serve
        fields = urllib.parse.parse_qs(query, keep_blank_values=True)
        values = {}
        for key in ("bytes", "r", "f", "v"):
            value = fields.get(key, [""])[0]
            if not DECIMAL.fullmatch(value):
                raise BadRequest("the query needs decimal bytes, r, f and v")
            values[key] = int(value)
        file_path = os.path.join(self.server.options.root, parts[1], parts[2], "media", parts[3])
        try:
            size = os.stat(file_path).st_size
        except OSError:
            return UNKNOWN_FILE_STATUS, [], b""
        offset = values["bytes"]
        if offset > size:
            raise BadRequest("bytes=%d is past the end of the file (%d)" % (offset, size))
        return 200, [("Content-Type", "application/octet-stream")], (file_path, offset, size - offset)

    # ---- control

    def control(self, request, target):
        server = self.server
        state = server.state
        path = target.partition("?")[0]
        ca = server.authority.ca_file

        def reply(value, status=200):
            self.send_simple(status, json.dumps(value).encode(), content_type="application/json")
            return request.keep_alive()

        if path == "/__log" and request.method == "GET":
            return reply(state.snapshot("log"))
        if path == "/__reports" and request.method == "GET":
            return reply(state.snapshot("reports"))
        if path == "/__control" and request.method == "GET":
            return reply(state.describe(server.port, ca))
        if path == "/__control" and request.method == "POST":
            try:
                change = json.loads(request.body.decode("utf-8") or "{}")
                if not isinstance(change, dict):
                    raise ValueError("the control body is a JSON object")
                unknown = set(change) - {"rules", "add", "version", "exam_wait", "clear_log"}
                if unknown:
                    raise ValueError("unknown control keys: %s" % ", ".join(sorted(unknown)))
                rules = None
                if "rules" in change:
                    if not isinstance(change["rules"], list):
                        raise ValueError("rules is a list")
                    rules = [check_rule(rule) for rule in change["rules"]]
                added = change.get("add", [])
                added = [check_rule(rule) for rule in (added if isinstance(added, list) else [added])]
                if "version" in change and not isinstance(change["version"], str):
                    raise ValueError("version is text")
                wait = change.get("exam_wait")
                if wait is not None and (not isinstance(wait, int) or isinstance(wait, bool)):
                    raise ValueError("exam_wait is an integer or null")
            except ValueError as problem:
                return reply({"error": str(problem)}, 400)
            with state.lock:
                if rules is not None:
                    state.rules = rules
                state.rules.extend(added)
                if "version" in change:
                    state.version = change["version"]
                if "exam_wait" in change:
                    state.exam_wait = wait
                if change.get("clear_log"):
                    state.log = []
                    state.reports = []
            return reply(state.describe(server.port, ca))
        if path == "/__reset" and request.method == "POST":
            state.reset()
            return reply(state.describe(server.port, ca))
        if path == "/__shutdown" and request.method == "POST":
            reply({"stopping": True})
            stopping.set()
            return False
        if path == "/__health":
            return reply({"ok": True})
        return reply({"error": "no such control endpoint"}, 404)


# --------------------------------------------------------------------------
# Start and stop


def watch_stdin():
    try:
        while os.read(sys.stdin.fileno(), 4096):
            pass
    except (OSError, ValueError):
        pass
    note("standard input closed")
    stopping.set()


def stdin_is_pipe():
    try:
        mode = os.fstat(sys.stdin.fileno()).st_mode
    except (OSError, ValueError, AttributeError):
        return False
    return stat.S_ISFIFO(mode) or stat.S_ISSOCK(mode)


def main():
    global verbose
    parser = argparse.ArgumentParser(description="Marendo's course server for tests and the demo.")
    parser.add_argument("--root", required=True, help="course root folder")
    parser.add_argument("--state", help="folder for the CA and certificates (kept); default: a temporary one")
    parser.add_argument("--port-file", help="also write the start-up JSON line here")
    parser.add_argument("--port", type=int, default=0, help="port to listen on (default: any free one)")
    parser.add_argument("--server-host", default="app.marendo.example")
    parser.add_argument("--cdn-domain", default="cdn.marendo.example")
    parser.add_argument("--web-host", default="www.marendo.example")
    parser.add_argument("--publisher", default="", help="the only publisher accepted (default: any)")
    parser.add_argument("--version", default="32-32", help="version body, minimum-latest")
    parser.add_argument("--exam-wait", type=int, default=None, help="x-wait of exam checks (default: no header)")
    parser.add_argument("--watch-stdin", dest="watch_stdin", action="store_true", default=None)
    parser.add_argument("--no-watch-stdin", dest="watch_stdin", action="store_false")
    parser.add_argument("--verbose", action="store_true")
    options = parser.parse_args()
    verbose = options.verbose
    options.root = os.path.abspath(options.root)
    os.makedirs(options.root, exist_ok=True)

    temporary = None
    if options.state:
        state_folder = os.path.abspath(options.state)
    else:
        temporary = tempfile.mkdtemp(prefix="marendo-course-server-")
        state_folder = temporary

    def on_signal(number, frame):
        stopping.set()

    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)
    if hasattr(signal, "SIGHUP"):
        signal.signal(signal.SIGHUP, on_signal)

    server = None
    try:
        authority = Authority(state_folder)
        state = State(options.version, options.exam_wait, os.path.join(state_folder, "passed.json"))
        server = CourseServer(options, authority, state)
        serving = threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.1}, daemon=True)
        serving.start()
        line = json.dumps({"port": server.port, "ca": authority.ca_file, "pid": os.getpid()})
        if options.port_file:
            with open(options.port_file + ".tmp", "w") as out:
                out.write(line + "\n")
            os.replace(options.port_file + ".tmp", options.port_file)
        sys.stdout.write(line + "\n")
        sys.stdout.flush()
        watch = stdin_is_pipe() if options.watch_stdin is None else options.watch_stdin
        if watch:
            threading.Thread(target=watch_stdin, daemon=True).start()
        while not stopping.wait(0.1):
            pass
        note("stopping")
    finally:
        stopping.set()
        if server is not None:
            server.shutdown()
            server.server_close()
        if temporary:
            shutil.rmtree(temporary, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
