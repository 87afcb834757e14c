#!/usr/bin/env bash
# Serves the demo course (made by tools/make-demo-course.sh) with the course
# server, with the demo's rules in force: the large lecture trickles in slowly
# enough to watch it load.
#
# Usage: tools/demo-server.sh [<demo-dir>] [--port N] [--ready-file FILE]
#   <demo-dir>     what make-demo-course.sh made (default: build/demo-course)
#   --port N       listen on this port (default: any free one)
#   --ready-file F once the rules are in force, write the server's start-up
#                  line there (whole, by rename): {"port", "ca", "pid"}
#
# The CA and the certificates are kept in <demo-dir>/server-state, so the CA
# file stays the same from one start to the next. The server runs until this
# script gets Ctrl-C or SIGTERM. Point the program at it with:
#   http_proxy=http://127.0.0.1:<port> https_proxy=http://127.0.0.1:<port> no_proxy=
#   MARENDO_CA_FILE=<ca>
# and add the course with its link (printed below, also in <demo-dir>/demo.json).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
demo="$here/../build/demo-course"
port=0
ready=""
while [ $# -gt 0 ]; do
    case "$1" in
        --port) port=${2:?--port needs a number}; shift 2 ;;
        --ready-file) ready=${2:?--ready-file needs a file}; shift 2 ;;
        -h|--help) sed -n '2,19p' "$0"; exit 0 ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) demo=$1; shift ;;
    esac
done
demo=$(cd "$demo" 2>/dev/null && pwd) ||
    { echo "no demo course folder; make it with tools/make-demo-course.sh" >&2; exit 1; }
[ -s "$demo/demo.json" ] && [ -d "$demo/root" ] ||
    { echo "$demo holds no demo course; make it with tools/make-demo-course.sh" >&2; exit 1; }

state="$demo/server-state"
mkdir -p "$state"
started="$state/started.json"
rm -f "$started"

python3 "$here/course_server.py" --root "$demo/root" --state "$state" --port "$port" \
    --port-file "$started" --no-watch-stdin >/dev/null &
server=$!
stop() {
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

for _ in $(seq 1 200); do
    [ -s "$started" ] && break
    kill -0 "$server" 2>/dev/null || { echo "the course server did not start" >&2; exit 1; }
    sleep 0.1
done
[ -s "$started" ] || { echo "the course server gave no port in time" >&2; exit 1; }

# The rules go in before anyone is told the server is there.
python3 - "$demo/demo.json" "$started" "$ready" <<'EOF'
import json, os, sys, urllib.request

manifest = json.load(open(sys.argv[1], encoding="utf-8"))
started = json.load(open(sys.argv[2]))
request = urllib.request.Request(
    "http://127.0.0.1:%d/__control" % started["port"],
    data=json.dumps({"rules": manifest["rules"]}).encode(),
    headers={"Content-Type": "application/json"}, method="POST")
with urllib.request.urlopen(request, timeout=10) as reply:
    reply.read()
if sys.argv[3]:
    with open(sys.argv[3] + ".part", "w") as out:
        out.write(json.dumps(started) + "\n")
    os.replace(sys.argv[3] + ".part", sys.argv[3])
proxy = "http://127.0.0.1:%d" % started["port"]
print(json.dumps(started))
print("course link:  %s" % manifest["link"])
print("environment:  http_proxy=%s https_proxy=%s no_proxy= MARENDO_CA_FILE=%s"
      % (proxy, proxy, started["ca"]))
for rule in manifest["rules"]:
    print("rule:         %s: %s at %d bytes/s" % (rule["name"], rule["path"], rule["rate"]))
sys.stdout.flush()
EOF
wait "$server"
