#!/usr/bin/env bash
# Takes the store-listing screenshot: the real window under Xvfb, logged in to an account with a
# few assets and threats, on the Home screen. Run by hand after a build when the page changes:
#   xvfb-run -a -s "-screen 0 1280x1024x24" bash packaging/take-screenshot.sh build
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$root/packaging/screenshots/inicio.png
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp/home XDG_DATA_HOME=$tmp/data
mkdir -p "$HOME" "$XDG_DATA_HOME/com.brellik.velmorascope"
db=$XDG_DATA_HOME/com.brellik.velmorascope/velmora.db

asset() {
  printf '{"cmd":"crear_activo","args":{"userId":1,"name":"%s","type":"%s","category":"%s","owner":"%s","criticality":"%s","status":"Activo","lastUpdate":"2026-12-01"}}\n' "$@"
}
threat() {
  printf '{"cmd":"crear_amenaza","args":{"assetId":%s,"name":"%s","description":null,"type":"%s","severity":"%s","frecuencia":"%s"}}\n' "$@"
}
{
  echo '{"cmd":"registrar_usuario","args":{"email":"ana@example.com","password":"clave-1","nombreEmpresa":"Brellik","nit":"900"}}'
  echo '{"cmd":"login_usuario","args":{"email":"ana@example.com","password":"clave-1"}}'
  asset "Servidor de correo" Físico "HW-(Hardware)" "Sistemas" Crítico
  asset "Base de datos de clientes" Digital "D-(Datos/ Informacion)" "Ventas" Alto
  asset "Router de la oficina" Físico "COM-(Redes de Comunicaciones)" "Sistemas" Medio
  asset "Aplicación de facturación" Digital "SW-(Software)" "Contabilidad" Alto
  threat 1 "Fallo de hardware" Técnica Alto Medio
  threat 2 "Acceso no autorizado" Humana Crítico Alto
  threat 2 "Fuga de información" Humana Alto Medio
  threat 3 "Corte de energía" Natural Medio Alto
  threat 4 "Software malicioso" Técnica Crítico Medio
} | "$build/tools/corvantis-cmd" "$db" >"$tmp/cmd.out"
if grep -q '"err"' "$tmp/cmd.out"; then cat "$tmp/cmd.out"; exit 1; fi

"$build/corvantis" >/dev/null 2>&1 &
pid=$!
wid=
for _ in $(seq 1 80); do
  wid=$(xdotool search --onlyvisible --name '^Corvantis$' 2>/dev/null | head -1) && [ -n "$wid" ] && break
  sleep 0.25
done
[ -n "$wid" ] || { kill $pid; echo "no window"; exit 1; }
sleep 3
# Account corner, then the login modal's fields.
xdotool mousemove --window "$wid" 32 568 click 1
sleep 1.5
xdotool mousemove --window "$wid" 400 247 click 1
sleep 0.3
xdotool type --delay 20 'ana@example.com'
xdotool key Tab
xdotool type --delay 20 'clave-1'
xdotool key Return
sleep 4
mkdir -p "$(dirname "$out")"
import -window "$wid" "$tmp/shot.png"
convert "$tmp/shot.png" -strip "PNG24:$out"
kill $pid
wait $pid 2>/dev/null || true
echo "$out"
