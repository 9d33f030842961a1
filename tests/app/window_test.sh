#!/usr/bin/env bash
# The real program in a virtual display with a fresh HOME: window, notice, database, a page that
# is not blank, and status 0 when the window is closed; then a second start that prints nothing
# and logs an account in through the page.
set -u
program=$1 probe=$2 cmd_host=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp/home XDG_DATA_HOME=$tmp/data
mkdir -p "$HOME"
db=$XDG_DATA_HOME/com.brellik.velmorascope/velmora.db
fail=0
check() { if eval "$2"; then echo "ok   $1 [${SECONDS}s]"; else echo "FAIL $1 [${SECONDS}s]"; fail=1; fi; }

# Each step waits on the state its check reads, with a deadline scaled for the machine's load.
. "$(dirname "$0")/../deadline.sh"

window_shown() {
  wid=$(xdotool search --onlyvisible --name '^Corvantis$' 2>/dev/null | head -1)
  [ -n "$wid" ]
}
find_window() { wait_for 90 "a window titled Corvantis" window_shown; }

ended() { ! kill -0 $pid 2>/dev/null; }
close_and_wait() {
  "$probe" close "$wid"
  if ! wait_for 60 "the program to end after closing its window" ended; then
    kill $pid; echo "FAIL still running after close"; fail=1
  fi
  wait $pid
}

# First start.
"$program" >"$tmp/out1" 2>"$tmp/err1" &
pid=$!
if ! find_window; then echo "FAIL no window titled Corvantis"; cat "$tmp/err1"; kill $pid; exit 1; fi
geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
check "window is 800x600 (got $geometry)" '[ "$geometry" = 800x600 ]'
icon=$(xprop -id "$wid" _NET_WM_ICON 2>/dev/null | head -2 | tr -s '\t\n' '  ')
check "window icon is the 16x16 one ($(echo "$icon" | cut -c1-40))" '[[ "$icon" == *"Icon (16 x 16)"* ]]'
hints=$(xprop -id "$wid" WM_NORMAL_HINTS 2>/dev/null)
check "window can be resized" '[[ "$hints" != *"maximum size"* ]]'

painted() {
  colours=$(import -window "$wid" png:- 2>/dev/null | convert - -format %k info: 2>/dev/null)
  [ "${colours:-0}" -gt 50 ]
}
colours=0
wait_for 60 "the page painted" painted
import -window "$wid" "$tmp/shot.png" 2>/dev/null && cp "$tmp/shot.png" "${WINDOW_TEST_SHOT:-/dev/null}" 2>/dev/null
check "page is rendered ($colours colours)" '[ "${colours:-0}" -gt 50 ]'

# Keyboard zoom is off: once the page stands still, the zoom shortcuts change no pixel of the main
# area (the overlay scrollbar at the right edge fades by itself and is left out). A Tab after them
# puts the focus ring on the column's first control: once it shows, the keys before it have been
# handled too.
shot() { import -window "$wid" png:- 2>/dev/null | convert - -crop "$2" +repage "$1"; }
main_area=584x600+196+0 column=196x600+0+0
standing() {
  shot "$tmp/a.png" 780x600+0+0; sleep 0.5; shot "$tmp/b.png" 780x600+0+0
  [ "$(compare -metric AE "$tmp/a.png" "$tmp/b.png" null: 2>&1)" = 0 ]
}
xdotool windowfocus --sync "$wid" 2>/dev/null
wait_for 60 "the first page to stand still" standing
shot "$tmp/main0.png" $main_area
shot "$tmp/column0.png" $column
xdotool key ctrl+plus ctrl+plus ctrl+equal ctrl+minus ctrl+minus ctrl+minus Tab 2>/dev/null
ring_shown() {
  shot "$tmp/column1.png" $column
  [ "$(compare -metric AE "$tmp/column0.png" "$tmp/column1.png" null: 2>&1)" != 0 ]
}
wait_for 30 "the focus ring of the Tab after the zoom keys" ring_shown
shot "$tmp/main1.png" $main_area
changed=$(compare -metric AE "$tmp/main0.png" "$tmp/main1.png" null: 2>&1)
check "zoom shortcuts change nothing ($changed pixels)" '[ "$changed" = 0 ]'

close_and_wait
rc=$?
check "status 0 after closing the window (got $rc)" '[ $rc -eq 0 ]'
expected="⚠ No existe la base de datos, creando nueva en \"$db\""
check "notice printed once" '[ "$(cat "$tmp/out1")" = "$expected" ]'
tables=$("$probe" tables "$db" | tr '\n' ' ')
check "six tables ($tables)" \
  '[ "$tables" = "activos controls controls_applied threat_controls threats users " ]'

# Second start: the file is there, nothing is printed. An account registered beforehand logs in
# through the page: the login modal opens over the Home screen and closes once the login succeeds.
echo '{"cmd":"registrar_usuario","args":{"email":"ana@example.com","password":"clave-1","nombreEmpresa":"Brellik","nit":"900"}}' |
  "$cmd_host" "$db" >"$tmp/register" 2>&1
check "account registered ($(cat "$tmp/register"))" '[ "$(cat "$tmp/register")" = "{\"ok\":null}" ]'
"$program" >"$tmp/out2" 2>"$tmp/err2" &
pid=$!
if find_window; then
  region() { import -window "$wid" png:- 2>/dev/null | convert - -crop "$1" +repage "$2"; }
  differs() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != 0 ]; }
  heading=220x50+220+15 corner=196x70+0+530
  heading_drawn() {
    region $heading "$tmp/heading0.png"
    [ "$(convert "$tmp/heading0.png" -format %k info:)" -gt 2 ]
  }
  wait_for 60 "the heading drawn" heading_drawn
  # The references are taken once the screen's entrance has settled.
  wait_for 60 "the second start's page to stand still" standing
  region $heading "$tmp/heading0.png"; region $corner "$tmp/corner0.png"
  # By keyboard, as the page lays out its controls: Tab reaches the column's toggle, its five
  # entries, then the account glyph, whose Enter opens the login modal with the focus on its first
  # field.
  xdotool windowfocus --sync "$wid" 2>/dev/null
  xdotool key --delay 30 Tab Tab Tab Tab Tab Tab Tab Return
  dimmed() {
    region $heading "$tmp/heading1.png"
    differs "$tmp/heading0.png" "$tmp/heading1.png"
  }
  wait_for 30 "the login modal to dim the screen" dimmed
  wait_for 30 "the login modal to stand still" standing
  import -window "$wid" "$tmp/modal.png" 2>/dev/null
  check "login modal dims the screen" 'differs "$tmp/heading0.png" "$tmp/heading1.png"'
  xdotool type --delay 20 'ana@example.com'
  xdotool key Tab
  xdotool type --delay 20 'clave-1'
  xdotool key Return
  # The login's password check takes seconds on a loaded machine.
  logged_in() {
    region $heading "$tmp/heading2.png"; region $corner "$tmp/corner2.png"
    ! differs "$tmp/heading0.png" "$tmp/heading2.png" &&
      differs "$tmp/corner0.png" "$tmp/corner2.png"
  }
  wait_for 60 "the login to close the modal and show the account" logged_in
  import -window "$wid" "$tmp/logged-in.png" 2>/dev/null
  cp "$tmp/logged-in.png" "${WINDOW_TEST_LOGIN_SHOT:-/dev/null}" 2>/dev/null
  check "login modal closed after the login" '! differs "$tmp/heading0.png" "$tmp/heading2.png"'
  check "account corner shows the account" 'differs "$tmp/corner0.png" "$tmp/corner2.png"'
  colours=$(convert "$tmp/logged-in.png" -format %k info: 2>/dev/null)
  check "logged-in page is not blank ($colours colours)" '[ "${colours:-0}" -gt 50 ]'
  close_and_wait
  rc=$?
  check "second start ends with 0 (got $rc)" '[ $rc -eq 0 ]'
else
  echo "FAIL no window on second start"; kill $pid; fail=1
fi
check "second start prints nothing" '[ ! -s "$tmp/out2" ]'

# Third start without standard streams, in a fresh data folder so that the notice is written: it
# goes nowhere, and the closed streams are held on /dev/null instead of being taken by the
# display connection.
export XDG_DATA_HOME=$tmp/data3
"$program" >&- 2>&- &
pid=$!
if find_window; then
  check "closed standard output is /dev/null" '[ "$(readlink /proc/$pid/fd/1)" = /dev/null ]'
  check "closed standard error is /dev/null" '[ "$(readlink /proc/$pid/fd/2)" = /dev/null ]'
  # The window can show before the setup hook has written the file.
  db_written() { [ -s "$XDG_DATA_HOME/com.brellik.velmorascope/velmora.db" ]; }
  wait_for 60 "the database file written" db_written
  check "database created without streams" db_written
  close_and_wait
  rc=$?
  check "start without streams ends with 0 (got $rc)" '[ $rc -eq 0 ]'
else
  echo "FAIL no window when started without streams"; kill $pid; fail=1
fi
# Fourth start with WebKit's remote-inspector variables set, without --automation: nothing
# listens on their ports while the window is up; and how its web process draws.
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
listening() { # port: a socket in state LISTEN on it
  local hex; hex=$(printf '%04X' "$1")
  awk -v p=":$hex" 'NR > 1 && $4 == "0A" && substr($2, length($2) - 4) == p' /proc/net/tcp /proc/net/tcp6 | grep -q .
}
inspector=$(free_port) http_inspector=$(free_port)
WEBKIT_INSPECTOR_SERVER=127.0.0.1:$inspector WEBKIT_INSPECTOR_HTTP_SERVER=127.0.0.1:$http_inspector \
  "$program" >"$tmp/out4" 2>"$tmp/err4" &
pid=$!
if find_window; then
  # The page has loaded (its web process is up) before the ports are read.
  wait_for 60 "the page painted with the inspector variables set" painted
  check "no inspector server without --automation (port $inspector)" '! listening $inspector'
  check "no inspector HTTP server without --automation (port $http_inspector)" '! listening $http_inspector'
  # How the page was drawn: with the CSS system-font names known to fontconfig, and on a machine
  # without a GPU render node without a software GL rasterizer in the web process.
  web=$(pgrep -P $pid -x WebKitWebProces | head -1)
  fonts=$(tr '\0' '\n' <"/proc/$web/environ" | sed -n 's/^FONTCONFIG_FILE=//p')
  check "the web process reads the program's font names" \
    '[ -n "$fonts" ] && grep -q "<family>ui-sans-serif</family>" "$fonts"'
  if ! compgen -G '/dev/dri/renderD*' >/dev/null; then
    check "no software GL rasterizer without a GPU" '! grep -qx "llvmpipe-[0-9]*" /proc/$web/task/*/comm'
    check "no GPU buffer sharing without a GPU" \
      'tr "\\0" "\\n" </proc/$web/environ | grep -qx WEBKIT_DISABLE_DMABUF_RENDERER=1'
  fi
  close_and_wait
else
  echo "FAIL no window when started with the inspector variables"; kill $pid; fail=1
fi
[ $fail -eq 0 ] || { echo "--- stderr"; cat "$tmp/err1" "$tmp/err2"; }
exit $fail
