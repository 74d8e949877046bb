#!/usr/bin/env python3
"""A small score server for the tournaments among friends.

It speaks the game's score-server protocol and serves two purposes: it is the
reference for whoever runs the real server, and the tests start it on a free
loopback port to talk to a real peer.

Usage: score_server.py [--host 127.0.0.1] [--port 0] [--period SECONDS]
                       [--log DIR]

Once it listens it prints one line "ports PORT" on standard output. It stops on
SIGTERM or SIGINT.

Protocol (every request is an HTTP POST; fields are multipart/form-data parts):

  POST /api/UpdateScore     user_id, score
      Keeps the higher of the stored and the sent score of that user in the
      current tournament. Reply {"rs":1}; {"rs":0} when a field is missing or
      the score is not a 32-bit integer.
  POST /api/GetUsersScore   user_id (ids joined by ","), tournament_shift
      Reply: an array of {"user_id": "...", "score": N}, one per requested id
      that has a score in the tournament asked for (0 the current one, 1 the
      one before), in the order asked.
  POST /api/GetTournamentId (empty body)
      Reply {"tournament_id": "period:N", "seconds_to_finish": S}.

  Tournaments run back to back, each --period seconds long (default a week),
  numbered from the start of 1970. POST /control/next_tournament ends the
  current tournament at once (tests use it).

Canned replies, for tests of the client: POST /canned/NAME answers any request
with the fixed reply NAME of CANNED below ("silent" never answers: the
connection stays open until the client gives up).

With --log DIR every request is written, before it is answered, to
DIR/NNNN.req: the raw bytes of request line, headers and body.
"""
import argparse
import http.server
import json
import os
import sys
import threading
import time

CANNED = {
    "rs1": (200, '{"rs":1}'),
    "rs0": (200, '{"rs":0}'),
    "rs2": (200, '{"rs":2}'),
    "empty_object": (200, "{}"),
    "error_code": (200, '{"errorCode":7,"rs":1}'),
    "malformed": (200, '{"rs":'),
    "html": (500, "<html><body><h1>Internal Server Error</h1></body></html>"),
    "users": (200, '[{"user_id":"7","score":120},{"user_id":"12","score":-5},'
                   '{"user_id":"7","score":2147483647}]'),
    "users_empty": (200, "[]"),
    # Elements that break the reply table among good ones: only the good
    # ones (12 with 4, 30 with -2147483648) are entries.
    "users_broken": (200, '[5,{"user_id":12,"score":1},{"user_id":"30","score":1.5},'
                          '{"user_id":"9"},{"score":3},{"user_id":"12","score":4},'
                          '{"user_id":"31","score":2147483648},'
                          '{"user_id":"30","score":-2147483648}]'),
    "tid_string": (200, '{"tournament_id":"period:125","seconds_to_finish":3600}'),
    "tid_int": (200, '{"tournament_id":125,"seconds_to_finish":3600.5}'),
    "tid_zero": (200, '{"tournament_id":"period:3","seconds_to_finish":0}'),
    "tid_broken": (200, '{"tournament_id":12345678901,"seconds_to_finish":"soon"}'),
    "array": (200, "[1,2]"),
    "silent": None,
}

PERIOD = 7 * 24 * 3600
LOG_DIR = None
LOCK = threading.Lock()
STATE = {"requests": 0, "shift": 0, "scores": {}}  # scores: tournament -> {user: score}


def current_tournament():
    return int(time.time() // PERIOD) + STATE["shift"]


def seconds_to_finish():
    now = time.time()
    return (int(now // PERIOD) + 1) * PERIOD - now


def parse_form(content_type, body):
    """The parts of a multipart/form-data body as {name: text}."""
    fields = {}
    marker = "boundary="
    if marker not in content_type:
        return fields
    boundary = content_type.split(marker, 1)[1].split(";")[0].strip().strip('"')
    for part in body.split(b"--" + boundary.encode()):
        if b"\r\n\r\n" not in part:
            continue
        head, value = part.split(b"\r\n\r\n", 1)
        if value.endswith(b"\r\n"):
            value = value[:-2]
        for line in head.decode("latin-1").split("\r\n"):
            if line.lower().startswith("content-disposition") and 'name="' in line:
                name = line.split('name="', 1)[1].split('"', 1)[0]
                fields[name] = value.decode("utf-8", "replace")
    return fields


def as_int32(text):
    try:
        value = int(text)
    except (TypeError, ValueError):
        return None
    return value if -2**31 <= value < 2**31 else None


def update_score(fields):
    user, score = fields.get("user_id", ""), as_int32(fields.get("score"))
    if not user or score is None:
        return {"rs": 0}
    with LOCK:
        table = STATE["scores"].setdefault(current_tournament(), {})
        table[user] = max(table.get(user, score), score)
    return {"rs": 1}


def get_users_score(fields):
    shift = as_int32(fields.get("tournament_shift", "0")) or 0
    ids = [i for i in fields.get("user_id", "").split(",") if i]
    with LOCK:
        table = STATE["scores"].get(current_tournament() - shift, {})
        return [{"user_id": i, "score": table[i]} for i in ids if i in table]


def get_tournament_id(_fields):
    return {"tournament_id": "period:%d" % current_tournament(),
            "seconds_to_finish": round(seconds_to_finish(), 3)}


API = {
    "/api/UpdateScore": update_score,
    "/api/GetUsersScore": get_users_score,
    "/api/GetTournamentId": get_tournament_id,
}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, body):
        if not LOG_DIR:
            return
        with LOCK:
            STATE["requests"] += 1
            number = STATE["requests"]
        head = self.requestline + "\r\n"
        head += "".join("%s: %s\r\n" % item for item in self.headers.items()) + "\r\n"
        raw = head.encode("latin-1") + body
        path = os.path.join(LOG_DIR, "%04d.req" % number)
        with open(path + ".part", "wb") as out:
            out.write(raw)
        os.replace(path + ".part", path)

    def send(self, code, text, content_type="application/json"):
        body = text.encode("utf-8")
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.record(b"")
        self.send(405, '{"errorCode":405}')

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        self.record(body)
        path = self.path.split("?", 1)[0]
        if path in API:
            fields = parse_form(self.headers.get("Content-Type", ""), body)
            self.send(200, json.dumps(API[path](fields)))
        elif path == "/control/next_tournament":
            with LOCK:
                STATE["shift"] += 1
            self.send(200, '{"rs":1}')
        elif path.startswith("/canned/") and path[8:] in CANNED:
            canned = CANNED[path[8:]]
            if canned is None:
                self.hold()
                return
            code, text = canned
            kind = "text/html" if text.startswith("<") else "application/json"
            self.send(code, text, kind)
        else:
            self.send(404, '{"errorCode":404}')

    def hold(self):
        """Answers nothing until the client closes the connection."""
        self.close_connection = True
        self.connection.settimeout(1.0)
        for _ in range(600):
            try:
                if not self.connection.recv(1):
                    return
            except OSError as error:
                if "timed out" not in str(error):
                    return


def main():
    global PERIOD, LOG_DIR
    parser = argparse.ArgumentParser(description="Score server for tournaments among friends.")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--period", type=int, default=PERIOD)
    parser.add_argument("--log")
    args = parser.parse_args()
    PERIOD = max(1, args.period)
    LOG_DIR = args.log
    server = http.server.ThreadingHTTPServer((args.host, args.port), Handler)
    server.daemon_threads = True
    print("ports %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
