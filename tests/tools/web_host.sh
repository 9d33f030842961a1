#!/usr/bin/env bash
# corvantis-web-host: the start page carries the bridge and a browser's load of it logs the back
# end out, /invoke answers like corvantis-cmd, requests naming another host are refused,
# overlapping logins are answered in order, a request's time, body and the number of connections
# are bounded, and the memory of a burst of large bodies is returned.
set -euo pipefail
host="$1"
dir="$(mktemp -d)"
. "$(dirname "$0")/../deadline.sh"
"$host" --port 0 --db "$dir/velmora.db" >"$dir/out" 2>"$dir/err" &
pid=$!
trap 'kill $pid 2>/dev/null || true; rm -rf "$dir"' EXIT
# The address line comes once the database is open; a loaded machine may take seconds to get there.
wait_for 60 "the host's address line" grep -q listening "$dir/out" || true
port="$(sed -n 's|.*127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$dir/out")"
[ -n "$port" ] || { cat "$dir/err"; exit 1; }

# request METHOD PATH [BODY] [HOST] [HEADERS]: prints the whole response. HEADERS are further
# header lines, each ended by \r\n.
request() {
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  local body="${3:-}"
  printf '%s %s HTTP/1.1\r\nHost: %s\r\n%bContent-Type: application/json\r\nContent-Length: %d\r\n\r\n%s' \
    "$1" "$2" "${4:-127.0.0.1:$port}" "${5:-}" "${#body}" "$body" >&3
  cat <&3
  exec 3<&-
}
expect() {  # expect NAME NEEDLE RESPONSE
  case "$3" in *"$2"*) ;; *) echo "$1: missing $2 in:"; echo "$3"; exit 1 ;; esac
}

page="$(request GET /)"
expect start-page "200 OK" "$page"
expect start-page "window, '__CORVANTIS__'" "$page"
# The page's documents carry the program's content-security policy, with the bridge's hash.
expect start-page-policy "Content-Security-Policy: default-src 'self'; script-src 'self' 'sha256-" "$page"
# Every response carries it, errors included, as the window's do.
expect image-policy "Content-Security-Policy: default-src 'self';" "$(request GET /favicon.svg)"
expect not-found-policy "Content-Security-Policy: default-src 'self';" "$(request GET /nada)"
expect session-end '{"ok":null}' "$(request POST /invoke '{"cmd":"plugin:session|end","args":{}}')"
expect invoke-ok '{"ok":[{"id":32,' "$(request POST /invoke '{"cmd":"obtener_controles_por_tipo","args":{"threatType":"Accidental"}}')"
expect invoke-err '{"err":"Acceso denegado"}' "$(request POST /invoke '{"cmd":"get_activos_by_user","args":{"userId":1}}')"
expect not-found '{"err":"Command nada not found"}' "$(request POST /invoke '{"cmd":"nada","args":{}}')"
expect acl '{"err":"Command plugin:app|version not allowed by ACL"}' "$(request POST /invoke '{"cmd":"plugin:app|version"}')"
expect other-host "403" "$(request GET / '' "evil.example:$port")"
expect missing "404" "$(request GET /no-such-file.js)"

# A fresh load of the start page by the browser logs the back end out: the logged-in account's
# commands are refused until the next login. The page fetched any other way (by another site's
# image, frame or link, or by a client that is no browser) leaves the session as it was.
register='{"cmd":"registrar_usuario","args":{"email":"carga@velmora.test","password":"clave","nombreEmpresa":"Velmora","nit":"1"}}'
login='{"cmd":"login_usuario","args":{"email":"carga@velmora.test","password":"clave"}}'
expect register '{"ok":null}' "$(request POST /invoke "$register")"
own="http://127.0.0.1:$port"
while IFS='|' read -r name start headers outcome; do
  expect login '{"ok":{"id":1,' "$(request POST /invoke "$login")"
  expect logged-in '{"ok":[]}' "$(request POST /invoke '{"cmd":"get_activos_by_user","args":{"userId":1}}')"
  expect "$name" "200 OK" "$(request GET "$start" '' '' "$headers")"
  expect "$name" "$outcome" "$(request POST /invoke '{"cmd":"get_activos_by_user","args":{"userId":1}}')"
done <<CASES
typed|/|Sec-Fetch-Dest: document\r\nSec-Fetch-Site: none\r\n|{"err":"Acceso denegado"}
reload|/index.html|Sec-Fetch-Dest: document\r\nSec-Fetch-Site: same-origin\r\nOrigin: $own\r\n|{"err":"Acceso denegado"}
no-site|/|Sec-Fetch-Dest: document\r\n|{"err":"Acceso denegado"}
image|/|Sec-Fetch-Dest: image\r\nSec-Fetch-Site: cross-site\r\n|{"ok":[]}
frame|/index.html|Sec-Fetch-Dest: iframe\r\nSec-Fetch-Site: cross-site\r\n|{"ok":[]}
link|/|Sec-Fetch-Dest: document\r\nSec-Fetch-Site: cross-site\r\n|{"ok":[]}
form|/|Sec-Fetch-Dest: document\r\nSec-Fetch-Site: same-site\r\nOrigin: http://evil.example\r\n|{"ok":[]}
foreign-origin|/|Sec-Fetch-Dest: document\r\nOrigin: http://evil.example\r\n|{"ok":[]}
no-browser|/||{"ok":[]}
CASES

# Logins of two accounts overlapping each other and their commands on many connections.
client="$(dirname "$0")/web_host_client.py"
python3 "$client" "$port" logins

# A burst of the largest bodies at once: the host hands the memory back once they are answered.
python3 "$client" "$port" burst "$pid" 32

# Small bounds: a trickling client, an over-long body and one connection too many.
"$host" --port 0 --db "$dir/bounds.db" --max-connections 2 --max-body 1000 \
  --request-deadline-ms 1000 >"$dir/out2" 2>"$dir/err2" &
pid2=$!
trap 'kill $pid $pid2 2>/dev/null || true; rm -rf "$dir"' EXIT
wait_for 60 "the bounded host's address line" grep -q listening "$dir/out2" || true
port2="$(sed -n 's|.*127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$dir/out2")"
[ -n "$port2" ] || { cat "$dir/err2"; exit 1; }
python3 "$client" "$port2" limits
