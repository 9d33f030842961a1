#!/usr/bin/env bash
# Each fatal start-up case ends with status 101 and, as the last line on standard error, its fixed
# text alone when it has no diagnostic, or the text, ": " and the diagnostic when it has one.
set -u
program=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home"
# WebKit writes a few files under the current folder when the data folder is not UTF-8.
cd "$tmp" || exit 1
: >"$tmp/file"
mkdir -p "$tmp/dangling/com.brellik.velmorascope" "$tmp/folder/com.brellik.velmorascope/velmora.db"
ln -s "$tmp/none/velmora.db" "$tmp/dangling/com.brellik.velmorascope/velmora.db"
fail=0

# case NAME EXPECTED-LINE ENV...: starts the program with ENV and compares status and last line.
case_() {
  local name=$1 expected=$2
  shift 2
  env "$@" HOME="$tmp/home" "$program" >"$tmp/out" 2>"$tmp/err" </dev/null
  local rc=$? last
  last=$(tail -n 1 "$tmp/err")
  if [ $rc -eq 101 ] && [ "$last" = "$expected" ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: status $rc, last line of standard error:"
    echo "     got      [$last]"
    echo "     expected [$expected]"
    fail=1
  fi
}

case_ "no display" "error while running the application: cannot open the display" \
  -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$tmp/data"
case_ "data folder under a regular file" \
  "No se pudo crear el directorio para la base de datos: Not a directory (os error 20)" \
  XDG_DATA_HOME="$tmp/file/x"
case_ "database file cannot be created" \
  "No se pudo crear el archivo DB: No such file or directory (os error 2)" \
  XDG_DATA_HOME="$tmp/dangling"
case_ "database cannot be opened" \
  "Failed to initialize database: engine failure: SQLITE_CANTOPEN, extended code 14, message \"unable to open database file: $tmp/folder/com.brellik.velmorascope/velmora.db\"" \
  XDG_DATA_HOME="$tmp/folder"
case_ "database path not valid UTF-8 (no diagnostic)" \
  "a required value was missing: the database path is not valid UTF-8" \
  XDG_DATA_HOME="$(printf '%s/utf8-\377' "$tmp")"
exit $fail
