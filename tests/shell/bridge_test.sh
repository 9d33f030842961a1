#!/usr/bin/env bash
# Runs the bridge test host in one data folder under a virtual display: the first run checks
# replies, rejections, the grant, frames that post to the channel themselves, a download and the
# program's own alert and confirm; the next how each way of closing a confirm answers it; then the
# stored value; the content-security policy; that the page's logout ends the login session and
# logs no one in, that a reload ends it, and that a document of the origin that is not the page
# has no working bridge.
set -u
host=$1 probe=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp/home XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/home/.config
export BRIDGE_DIALOG_BUTTONS=$tmp/dialog
mkdir -p "$HOME/Downloads"
printf 'previo' >"$HOME/Downloads/prueba.txt"
# Deadlines are a quiet machine's times multiplied by this factor (see tests/deadline.sh).
. "$(dirname "$0")/../deadline.sh"

dialog_shown() { # the dialog the host noted is on screen: its window id in $dialog
  dialog=$(head -n 1 "$BRIDGE_DIALOG_BUTTONS" 2>/dev/null)
  [ -n "$dialog" ] && xdotool search --onlyvisible --name '^Corvantis$' 2>/dev/null | grep -qx "$dialog"
}
dialog_gone() { ! xdotool search --onlyvisible --name '^Corvantis$' 2>/dev/null | grep -qx "$dialog"; }

# answer WAY: closes the shown dialog as a user would.
answer() {
  case $1 in
    Return | Escape) xdotool windowfocus --sync "$dialog" key "$1" ;;
    close) "$probe" close "$dialog" ;;
    *) # a button, by its label
      local x y
      read -r x y < <(awk -v b="$1" '$1 == b { print $2, $3 }' "$BRIDGE_DIALOG_BUTTONS")
      xdotool mousemove --window "$dialog" "$x" "$y" click 1 ;;
  esac
}

# run_phase PHASE [WAY...]: runs the host for PHASE and closes its dialogs, one WAY each, in order.
run_phase() {
  local phase=$1 ended=0
  shift
  "$host" "$phase" >"$tmp/$phase.out" 2>"$tmp/$phase.err" &
  local pid=$!
  for way in "$@"; do
    rm -f "$BRIDGE_DIALOG_BUTTONS"
    wait_for 60 "a dialog of phase $phase to answer by $way" dialog_shown || break
    answer "$way"
    wait_for 30 "the dialog of phase $phase closed by $way" dialog_gone || break
  done
  host_ended() { ! kill -0 $pid 2>/dev/null; }
  wait_for 60 "phase $phase to end" host_ended || kill $pid
  wait $pid
  local rc=$?
  cat "$tmp/$phase.out"
  [ $rc -eq 0 ] || { echo "phase $phase ended with $rc"; cat "$tmp/$phase.err"; return 1; }
}

fail=0
run_phase first Return Return || fail=1
run_phase confirms Return Escape close Cancelar Aceptar || fail=1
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
