#!/usr/bin/env bash
# Runs the bridge test host in one data folder under a virtual display: the first run checks
# replies, rejections, the grant, frames that post to the channel themselves, a download and a
# confirm dialog; the second the stored value; the third the content-security policy; then that
# the page's logout ends the login session and logs no one in, that a reload ends it, and that a
# document of the origin that is not the page has no working bridge.
set -u
host=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/home/.config
mkdir -p "$HOME/Downloads"
printf 'previo' >"$HOME/Downloads/prueba.txt"

run_phase() {
  "$host" "$1" >"$tmp/$1.out" 2>"$tmp/$1.err" &
  local pid=$! answered=0
  # The first phase shows an alert and a confirm: answer each with Return, as a user would, in the
  # newest window of that title (the dialog, once it is there).
  for _ in $(seq 1 60); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.5
    if [ "$1" = first ] && [ $answered -lt 6 ]; then
      wid=$(xdotool search --onlyvisible --name '^Corvantis$' 2>/dev/null | tail -1)
      if [ -n "$wid" ]; then
        sleep 1
        xdotool windowfocus --sync "$wid" key Return 2>/dev/null && answered=$((answered + 1))
      fi
    fi
  done
  if kill -0 $pid 2>/dev/null; then kill $pid; echo "phase $1 timed out"; fi
  wait $pid
  local rc=$?
  cat "$tmp/$1.out"
  [ $rc -eq 0 ] || { echo "phase $1 ended with $rc"; cat "$tmp/$1.err"; return 1; }
}

fail=0
run_phase first || fail=1
run_phase second || fail=1
run_phase policy || fail=1
run_phase logout || fail=1
run_phase reload || fail=1
run_phase elsewhere || fail=1
[ "$(cat "$HOME/Downloads/politica.txt" 2>/dev/null)" = "con política" ] || {
  echo "FAIL download under the policy not saved"; fail=1; }
[ "$(cat "$HOME/Downloads/prueba.txt")" = previo ] || { echo "FAIL existing download overwritten"; fail=1; }
[ "$(cat "$HOME/Downloads/prueba (1).txt" 2>/dev/null)" = hola ] || {
  echo "FAIL download not saved as 'prueba (1).txt'"; ls -la "$HOME/Downloads"; fail=1; }
exit $fail
