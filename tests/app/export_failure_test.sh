#!/usr/bin/env bash
# The real program, as users start it (no --automation), exporting into a download folder that
# cannot be made: "Exportar" on "Activos" opens the program's own dialog, modal to its window and
# titled as it is; "Aceptar" (the default, by Return) closes it, and no workbook is saved anywhere.
# (Its text is checked through WebDriver by web/tests/webkit/downloads.test.mjs.)
set -u
program=$1 probe=$2
tmp=$(mktemp -d)
pid=
trap 'kill $pid 2>/dev/null; rm -rf "$tmp"' EXIT
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data XDG_CONFIG_HOME=$tmp/home/.config
mkdir -p "$XDG_CONFIG_HOME"
echo 'no es una carpeta' >"$HOME/archivo"
echo 'XDG_DOWNLOAD_DIR="$HOME/archivo/Descargas"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
fail=0
check() { if eval "$2"; then echo "ok   $1 [${SECONDS}s]"; else echo "FAIL $1 [${SECONDS}s]"; fail=1; fi; }

. "$(dirname "$0")/../deadline.sh"
windows() { xdotool search --onlyvisible --name '^Corvantis$' 2>/dev/null; }
window_shown() { wid=$(windows | head -1); [ -n "$wid" ]; }
region() { import -window "$wid" png:- 2>/dev/null | convert - -crop "$1" +repage "$2"; }
differs() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != 0 ]; }
heading=300x50+220+15
standing() {
  region $heading "$tmp/a.png"; sleep 0.5; region $heading "$tmp/b.png"
  ! differs "$tmp/a.png" "$tmp/b.png"
}
drawn() { region $heading "$tmp/home.png"; [ "$(convert "$tmp/home.png" -format %k info:)" -gt 2 ]; }
moved_on() { region $heading "$tmp/now.png"; differs "$tmp/home.png" "$tmp/now.png"; }
dialog_shown() {
  dialog=$(windows | grep -vx "$wid" | head -1)
  [ -n "$dialog" ]
}
dialog_gone() { [ -z "$(windows | grep -vx "$wid")" ]; }

"$program" >"$tmp/out" 2>"$tmp/err" &
pid=$!
if ! wait_for 25 "the window" window_shown; then echo "FAIL no window"; cat "$tmp/err"; exit 1; fi
wait_for 15 "Home drawn" drawn && wait_for 15 "Home standing" standing
region $heading "$tmp/home.png"
# "Activos" in the navigation column, then "Exportar" once that screen stands (800x600 layout).
xdotool mousemove --window "$wid" 80 182 click 1
wait_for 10 "Activos shown" moved_on && wait_for 10 "Activos standing" standing
xdotool mousemove --window "$wid" 534 552 click 1
if wait_for 10 "the dialog" dialog_shown; then
  transient=$(xprop -id "$dialog" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p')
  check "the dialog belongs to the window ($transient)" '[ $((transient)) -eq $((wid)) ]'
  xdotool windowfocus --sync "$dialog" 2>/dev/null
  xdotool key --window "$dialog" Return
  check "Aceptar closes it" 'wait_for 10 "the dialog gone" dialog_gone'
else
  check "a dialog over the window after Exportar" false
fi
check "no workbook saved" '[ -z "$(find "$tmp" -name "*.xlsx")" ] && [ -z "$(find . -maxdepth 1 -name "*.xlsx")" ]'
check "the program runs on" '[ -n "$(windows)" ] && kill -0 $pid'
"$probe" close "$wid"
ended() { ! kill -0 "$pid" 2>/dev/null; }
wait_for 15 "the program's end after close" ended || { kill "$pid"; echo "FAIL still running after close"; fail=1; }
wait "$pid"
rc=$?
check "status 0 after closing the window (got $rc)" '[ $rc -eq 0 ]'
exit $fail
