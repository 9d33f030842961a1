#!/usr/bin/env bash
# The real program against what a user's cache folder or environment may hold where it keeps its
# font-name file: each start shows the window with its text drawn, whatever is there, writes
# nothing outside its own folder, and gives its web process either its own file (when it could
# write it) or the font configuration the user had.
set -u
program=$1
tmp=$(mktemp -d)
trap 'kill $pid 2>/dev/null; rm -rf "$tmp"' EXIT
pid=
fail=0
check() { if eval "$2"; then echo "ok   $1 [${SECONDS}s]"; else echo "FAIL $1 [${SECONDS}s]"; fail=1; fi; }

. "$(dirname "$0")/../deadline.sh"
ended() { ! kill -0 "$pid" 2>/dev/null; }
window_shown() {
  ended && return 1
  wid=$(xdotool search --onlyvisible --pid "$pid" --name '^Corvantis$' 2>/dev/null | head -1)
  [ -n "$wid" ]
}
# The Home screen's heading ("Dashboard de Riesgos") has its glyphs drawn: more than the
# background's colours where it stands.
heading_drawn() {
  ended && return 1
  colours=$(import -window "$wid" png:- 2>/dev/null | convert - -crop 220x50+220+15 +repage -format %k info: 2>/dev/null)
  [ "${colours:-0}" -gt 2 ]
}
web_fonts() {
  local web
  web=$(pgrep -P "$pid" -x WebKitWebProces | head -1)
  [ -n "$web" ] && tr '\0' '\n' <"/proc/$web/environ" | sed -n 's/^FONTCONFIG_FILE=//p'
}

# A FONTCONFIG_FILE of the user's that fontconfig reads fine but that holds a control character,
# and one whose name is not UTF-8: both stand for the system's configuration.
odd_ctrl=$(printf '%s/fuentes\001.conf' "$tmp")
odd_bytes=$(printf '%s/fuentes-\377.conf' "$tmp")
ln -s /etc/fonts/fonts.conf "$odd_ctrl"
ln -s /etc/fonts/fonts.conf "$odd_bytes"

# name | what to plant in the cache folder F (a bash command) | FONTCONFIG_FILE ("-": unset) |
# XDG_CACHE_HOME ("-": $HOME/.cache) | the web process's fonts: "own" file or the user's
cases=(
  'directory|mkdir -p "$F/font-names.conf/sub"|-|-|user'
  'fifo|mkfifo "$F/font-names.conf"|-|-|own'
  'dev-zero|ln -s /dev/zero "$F/font-names.conf"|-|-|own'
  'large-file|truncate -s 3G "$F/font-names.conf"|-|-|own'
  'missing-fontconfig-file|:|'"$tmp"'/no-such/fonts.conf|-|user'
  'symlink-at-temporary-name|ln -s "$outside" "$F/font-names.conf.part-$$"|-|-|user'
  'control-character|:|'"$odd_ctrl"'|-|user'
  'not-utf8|:|'"$odd_bytes"'|-|user'
  'relative-cache-home|:|-|cache-relativa|own'
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name plant fonts_env cache_env expected <<<"$entry"
  # FONT_CASES (a regular expression) runs only the cases it matches.
  [[ $name =~ ${FONT_CASES:-.} ]] || continue
  home=$tmp/$name/home work=$tmp/$name/work outside=$tmp/$name/outside
  mkdir -p "$home/.cache/com.brellik.velmorascope" "$work"
  echo kept >"$outside"
  (
    export HOME=$home XDG_DATA_HOME=$home/data F=$home/.cache/com.brellik.velmorascope outside
    unset XDG_CACHE_HOME FONTCONFIG_FILE
    [ "$fonts_env" = - ] || export FONTCONFIG_FILE=$fonts_env
    [ "$cache_env" = - ] || export XDG_CACHE_HOME=$cache_env
    cd "$work"
    # The plant runs in the shell that becomes the program, so "$$" is the program's PID.
    exec bash -c "$plant"' && exec "$0"' "$program"
  ) >"$tmp/$name.out" 2>"$tmp/$name.err" &
  pid=$!
  if ! wait_for 25 "the window" window_shown; then
    echo "FAIL $name: no window ($(ended && echo "ended: $(wait $pid; echo $?)" || echo running))"
    sed 's/^/  /' "$tmp/$name.err" | head -5
    kill -9 "$pid" 2>/dev/null
    fail=1
    continue
  fi
  colours=0
  wait_for 15 "the heading drawn" heading_drawn
  check "$name: text drawn ($colours colours in the heading)" '[ "${colours:-0}" -gt 2 ]'
  fonts=$(web_fonts)
  if [ "$expected" = own ]; then
    own=$home/.cache/com.brellik.velmorascope/font-names.conf
    check "$name: the web process reads the program's file ($fonts)" \
      '[ "$fonts" = "$own" ] && [ -f "$own" ] && [ ! -L "$own" ] && grep -q "<family>ui-sans-serif</family>" "$own"'
  else
    check "$name: the web process reads the user's configuration (${fonts:-none})" \
      '[ "$fonts" = "$( [ "$fonts_env" = - ] || printf %s "$fonts_env")" ]'
  fi
  peak=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status")
  check "$name: the program's peak memory is small (${peak:-?} kB)" '[ "${peak:-0}" -gt 0 ] && [ "$peak" -lt 1048576 ]'
  check "$name: nothing outside written" '[ "$(cat "$outside")" = kept ] && [ -z "$(ls -A "$work")" ]'
  kill "$pid"
  wait "$pid" 2>/dev/null
done
exit $fail
