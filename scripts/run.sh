#!/usr/bin/env bash
# The demo: installs what is missing, builds, makes the demo course once
# (kept in build/demo-course), serves it with the project's course server over
# HTTPS on loopback under its test CA, and starts the program with its own
# data folder (build/demo-data, so a user's own library is never touched)
# pointed at that server, with the demo course added to its library through
# its own course link. Closing the program stops the server.
#
# Usage: scripts/run.sh [more program arguments...]
#
# What the program is given (see the README's run-time settings):
#   XDG_DATA_HOME=build/demo-data            its data folder
#   http_proxy / https_proxy (and upper case) the course server; no_proxy empty
#   MARENDO_CA_FILE                          the course server's test CA
#   MARENDO_COURSE_FOLDER=build/demo-data/courses
#                                            where the added course's files go,
#                                            without asking for a folder
#   the course link of the demo course as its argument
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$build"
cmake --build "$build" --target democourse

data="$build/demo-data"
mkdir -p "$data"
ready="$data/server.json"
rm -f "$ready"
bash "$root/tools/demo-server.sh" "$build/demo-course" --ready-file "$ready" >"$data/server.log" 2>&1 &
server=$!
stop_server() {
    kill -TERM "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
}
trap stop_server EXIT

for _ in $(seq 1 300); do
    [ -s "$ready" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$data/server.log" >&2; echo "the course server did not start" >&2; exit 1; }
    sleep 0.1
done
[ -s "$ready" ] || { cat "$data/server.log" >&2; echo "the course server gave no port in time" >&2; exit 1; }

field() {  # field <json file> <member>
    python3 -c 'import json, sys; print(json.load(open(sys.argv[1], encoding="utf-8"))[sys.argv[2]])' "$1" "$2"
}
proxy="http://127.0.0.1:$(field "$ready" port)"
link=$(field "$build/demo-course/demo.json" link)
echo "Marendo demo: course server at $proxy, data folder $data"

code=0
env XDG_DATA_HOME="$data" \
    http_proxy="$proxy" https_proxy="$proxy" HTTP_PROXY="$proxy" HTTPS_PROXY="$proxy" no_proxy= NO_PROXY= \
    MARENDO_CA_FILE="$(field "$ready" ca)" MARENDO_COURSE_FOLDER="$data/courses" \
    "$build/marendo" "$link" "$@" || code=$?

# A restart from the settings hands over to a new program, which holds the
# data folder's lock while it runs: the server stays until the last one ends.
lock="$data/Marendo/vt5.lock"
holder_runs() {
    local pid
    pid=$(head -n 1 "$lock" 2>/dev/null) || return 1
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null
}
sleep 1
while holder_runs; do sleep 1; done
exit "$code"
