#!/usr/bin/env bash
# `cpack -G DEB` from the build: the package's control fields, lintian without errors or hardening
# tags, and the program extracted from it starting in a fresh HOME (run under Xvfb): its window
# with the class the menu entry names, its database in the user's data folder, status 0 when
# closed.
set -u
build=$1 probe=$2
tmp=$(mktemp -d)
. "$(dirname "$0")/../deadline.sh"
trap 'rm -rf "$tmp"' EXIT
fail=0
check() { if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fail=1; fi; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; exit 1; }
deb=$tmp/out/corvantis_0.1.0_amd64.deb
[ -f "$deb" ] || { echo "FAIL no $deb"; ls "$tmp/out"; exit 1; }

info=$(dpkg-deb -I "$deb")
fields() { dpkg-deb -f "$deb" "$1"; }
check "package is corvantis" '[ "$(fields Package)" = corvantis ]'
check "version is 0.1.0" '[ "$(fields Version)" = 0.1.0 ]'
depends=$(fields Depends)
for dep in fonts-noto-color-emoji libwebkit2gtk-4.1-0 libgtk-3-0 libsqlite3-0 libsodium23 \
  libbrotli1; do
  check "depends on $dep" '[[ ", $depends," == *", $dep"[\ ,]* ]]'
done
check "has a description" '[ "$(fields Description | wc -l)" -gt 2 ]'
check "dpkg-deb -I shows the fields" \
  '[[ "$info" == *"Package: corvantis"* && "$info" == *"Depends: "* && "$info" == *"Description: "* ]]'

# Dependencies that name no real package, or versions this system cannot meet, show here.
check "apt would install it" 'apt-get install -s "$deb" >"$tmp/apt" 2>&1 && grep -q "^Inst corvantis " "$tmp/apt"'
grep -E '^E: ' "$tmp/apt"

lintian --allow-root --fail-on error -EvIL +pedantic "$deb" >"$tmp/lintian" 2>&1
rc=$?
check "lintian finds no errors" '[ $rc -eq 0 ] && ! grep -q "^E: " "$tmp/lintian"'
# Built with Debian's hardening flags: stack protector, fortified calls, relro and bind-now.
check "lintian finds no hardening tag" '! grep -q " hardening-" "$tmp/lintian"'
grep -E '^(E|W): | hardening-' "$tmp/lintian"

root=$tmp/root
dpkg-deb -x "$deb" "$root"
check "program in /usr/bin" '[ -x "$root/usr/bin/corvantis" ]'
check "binary is stripped" '[[ "$(file -b "$root/usr/bin/corvantis")" == *", stripped"* ]]'
wmclass=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/com.brellik.velmorascope.desktop")

export HOME=$tmp/home XDG_DATA_HOME=$tmp/data
mkdir -p "$HOME"
db=$XDG_DATA_HOME/com.brellik.velmorascope/velmora.db
# Started through a link of another name, as a launcher may: the class must not follow the name.
ln -s "$root/usr/bin/corvantis" "$tmp/launcher"
"$tmp/launcher" >"$tmp/out.txt" 2>"$tmp/err.txt" &
pid=$!
wid=
window_shown() {
  wid=$(xdotool search --onlyvisible --name '^Corvantis$' 2>/dev/null | head -1)
  [ -n "$wid" ]
}
wait_for 60 "a window titled Corvantis" window_shown
if [ -z "$wid" ]; then
  echo "FAIL no window titled Corvantis"; cat "$tmp/err.txt"; kill $pid; exit 1
fi
echo "ok   window titled Corvantis"
class=$(xprop -id "$wid" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
check "window class $class is the entry's StartupWMClass ($wmclass)" \
  '[ -n "$wmclass" ] && [ "$class" = "$wmclass" ]'
wait_for 60 "the database file written" test -s "$db"
check "database created in the data folder" '[ -s "$db" ]'
"$probe" close "$wid"
ended() { ! kill -0 $pid 2>/dev/null; }
wait_for 60 "the program to end after closing its window" ended
if kill -0 $pid 2>/dev/null; then kill $pid; echo "FAIL still running after close"; fail=1; fi
wait $pid
rc=$?
check "status 0 after closing the window (got $rc)" '[ $rc -eq 0 ]'
check "six tables" '[ "$("$probe" tables "$db" | wc -l)" -eq 6 ]'
[ $fail -eq 0 ] || cat "$tmp/err.txt"
exit $fail
