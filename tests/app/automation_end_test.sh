#!/usr/bin/env bash
# Under WebKitWebDriver with --automation: the program ends when its session is ended (quit), and
# when the driver is killed without ending it.
set -u
program=$1
tmp=$(mktemp -d)
export HOME=$tmp/home XDG_DATA_HOME=$tmp/data
mkdir -p "$HOME"
fail=0
driver=
cleanup() { [ -n "$driver" ] && kill "$driver" 2>/dev/null; rm -rf "$tmp"; }
trap cleanup EXIT
check() { if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fail=1; fi; }
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

start_driver() {
  port=$(free_port)
  WebKitWebDriver --port="$port" >"$tmp/driver.log" 2>&1 &
  driver=$!
  for _ in $(seq 1 80); do curl -s "http://127.0.0.1:$port/status" >/dev/null && return 0; sleep 0.25; done
  return 1
}

# Opens a session on the program; prints its id. The program is the driver's child.
new_session() {
  curl -s -X POST -H 'Content-Type: application/json' "http://127.0.0.1:$port/session" -d "{\"capabilities\":{\"alwaysMatch\":{\"webkitgtk:browserOptions\":{\"binary\":\"$program\",\"args\":[\"--automation\"]}}}}" |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["value"]["sessionId"])'
}

# Waits (up to 20 s) for process $1 to end.
ended() {
  for _ in $(seq 1 80); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.25; done
  return 1
}

for way in quit "driver killed"; do
  start_driver || { echo "FAIL the driver did not start"; exit 1; }
  session=$(new_session)
  prog=$(pgrep -P "$driver" | head -1)
  check "a session runs the program ($way)" '[ -n "$session" ] && [ -n "$prog" ]'
  [ -n "$prog" ] || continue
  if [ "$way" = quit ]; then
    curl -s -X DELETE "http://127.0.0.1:$port/session/$session" >/dev/null
    check "the program ends with its session" 'ended $prog'
    kill "$driver"; wait "$driver" 2>/dev/null
  else
    kill -KILL "$driver"; wait "$driver" 2>/dev/null
    check "the program ends when its driver is gone" 'ended $prog'
  fi
  driver=
  kill -0 "$prog" 2>/dev/null && kill "$prog"
done
exit $fail
