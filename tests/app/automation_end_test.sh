#!/usr/bin/env bash
# Under WebKitWebDriver with --automation: the program listens only on the port its driver asked
# for, and ends when its session is ended (quit) and when the driver is killed without ending it.
# Started by hand with --automation and the inspector variables, it listens nowhere.
set -u
program=$1
tmp=$(mktemp -d)
export HOME=$tmp/home XDG_DATA_HOME=$tmp/data
mkdir -p "$HOME"
fail=0
driver= prog=
cleanup() {
  [ -n "$driver" ] && kill "$driver" 2>/dev/null
  [ -n "$prog" ] && kill "$prog" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
. "$(dirname "$0")/../deadline.sh"
check() { if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fail=1; fi; }
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
# The TCP ports process $1 listens on, one a line, sorted.
listening_ports() { ss -Hltnp 2>/dev/null | awk -v p="pid=$1," 'index($0, p) { n = split($4, a, ":"); print a[n] }' | sort -u; }
window_shown() { xdotool search --onlyvisible --name '^Corvantis$' >/dev/null 2>&1; }
ended() { ! kill -0 "$1" 2>/dev/null; }

driver_up() { curl -s -m 5 "http://127.0.0.1:$port/status" >/dev/null; }
start_driver() {
  port=$(free_port)
  # A variable of the driver's own environment reaches the program too: it must not open it.
  WEBKIT_INSPECTOR_HTTP_SERVER=127.0.0.1:$http_port WebKitWebDriver --port="$port" >"$tmp/driver.log" 2>&1 &
  driver=$!
  wait_for 20 "the driver to answer" driver_up
}

# Opens a session on the program; prints its id. The program is the driver's child.
new_session() {
  curl -s -m "$(deadline 30)" -X POST -H 'Content-Type: application/json' "http://127.0.0.1:$port/session" -d "{\"capabilities\":{\"alwaysMatch\":{\"webkitgtk:browserOptions\":{\"binary\":\"$program\",\"args\":[\"--automation\"]}}}}" |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["value"]["sessionId"])'
}

for way in quit "driver killed"; do
  http_port=$(free_port)
  start_driver || { echo "FAIL the driver did not start"; exit 1; }
  session=$(new_session)
  prog=$(pgrep -P "$driver" | head -1)
  check "a session runs the program ($way)" '[ -n "$session" ] && [ -n "$prog" ]'
  [ -n "$prog" ] || continue
  asked=$(tr '\0' '\n' <"/proc/$prog/environ" | sed -n 's/^WEBKIT_INSPECTOR_SERVER=127\.0\.0\.1://p')
  ports=$(listening_ports "$prog" | tr '\n' ' ')
  check "it listens only where the driver asked ($asked; listening: $ports)" '[ -n "$asked" ] && [ "$ports" = "$asked " ]'
  if [ "$way" = quit ]; then
    curl -s -m "$(deadline 30)" -X DELETE "http://127.0.0.1:$port/session/$session" >/dev/null
    check "the program ends with its session" 'wait_for 20 "the program to end with its session" ended $prog'
    kill "$driver"; wait "$driver" 2>/dev/null
  else
    kill -KILL "$driver"; wait "$driver" 2>/dev/null
    check "the program ends when its driver is gone" 'wait_for 20 "the program to end after its driver" ended $prog'
  fi
  driver=
  kill -0 "$prog" 2>/dev/null && kill "$prog"
  prog=
done

# By hand: --automation and both inspector variables, no driver.
inspector=$(free_port) http_inspector=$(free_port)
WEBKIT_INSPECTOR_SERVER=127.0.0.1:$inspector WEBKIT_INSPECTOR_HTTP_SERVER=127.0.0.1:$http_inspector \
  "$program" --automation >"$tmp/by-hand.out" 2>&1 &
prog=$!
if wait_for 60 "the window started by hand" window_shown; then
  page_up() { pgrep -P "$prog" -x WebKitWebProces >/dev/null; }
  wait_for 60 "the web process of the window started by hand" page_up
  ports=$(listening_ports "$prog" | tr '\n' ' ')
  check "started by hand with --automation it listens nowhere (listening: $ports)" '[ -z "$ports" ]'
else
  echo "FAIL no window when started by hand with --automation"; fail=1
fi
exit $fail
