#!/usr/bin/env bash
# A scripted session through corvantis-cmd: register, log in, create an asset, list it; a path
# that cannot be opened, and an option the host does not have.
set -euo pipefail
host="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

actual="$("$host" "$dir/velmora.db" <<'IN'
{"cmd":"registrar_usuario","args":{"email":"ana@empresa.co","password":"clave segura","nombreEmpresa":"Empresa \"Uno\"","nit":"900123"}}
{"cmd":"login_usuario","args":{"email":"ana@empresa.co","password":"clave segura"}}
{"cmd":"crear_activo","args":{"name":"Servidor","type":"Físico","category":"Hardware","owner":"TI","criticality":"Alto","status":"Activo","lastUpdate":"2024-05-01","userId":1}}
{"cmd":"get_activos_by_user","args":{"userId":1}}
{"cmd":"get_activos_by_user","args":{"userId":2}}
{"cmd":"crear_activo","args":{"name":"x"}}
{"cmd":"Crear_activo","args":{}}
no es json
IN
)"

expected='{"ok":null}
{"ok":{"id":1,"email":"ana@empresa.co","nombre_empresa":"Empresa \"Uno\"","nit":"900123"}}
{"ok":1}
{"ok":[{"id":1,"name":"Servidor","type_":"Físico","category":"Hardware","owner":"TI","criticality":"Alto","status":"Activo","last_update":"2024-05-01","user_id":1}]}
{"err":"Acceso denegado"}
{"err":"invalid args `type` for command `crear_activo`: command crear_activo missing required key type"}
{"err":"Command Crear_activo not found"}
{"err":"invalid request: expected a JSON object {\"cmd\": NAME, \"args\": VALUE}"}'

if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") || true
  exit 1
fi

# A path that cannot be opened ends with status 101 and the diagnostic on standard error.
set +e
"$host" "$dir/no/such/folder/velmora.db" </dev/null 2>"$dir/err"
status=$?
set -e
[ "$status" -eq 101 ] || { echo "exit status $status, expected 101"; exit 1; }
grep -q "unable to open database file" "$dir/err" || { cat "$dir/err"; exit 1; }

# An argument that starts with "-" is an option the host does not have: the usage line, status 2,
# and no file of that name.
for arg in --help -h -; do
  set +e
  (cd "$dir" && "$host" "$arg" </dev/null 2>"$dir/err")
  status=$?
  set -e
  [ "$status" -eq 2 ] || { echo "$arg: exit status $status, expected 2"; exit 1; }
  grep -qx "usage: corvantis-cmd DATABASE_PATH" "$dir/err" || { echo "$arg:"; cat "$dir/err"; exit 1; }
  [ ! -e "$dir/$arg" ] || { echo "$arg: a file named $arg was created"; exit 1; }
done
