#!/usr/bin/env bash
# The register at scale (not run by the test command): fills one account with N assets, N threats
# and N applied controls for each size, times every command beside its bare SQL
# (corvantis-scale-bench), then each screen in the program's own window, driven by
# WebKitWebDriver under a private Xvfb (bench/screens.mjs).
#
# usage: bench/scale.sh [SIZES] [--without-indexes] [--chromium]
#   SIZES               comma-separated, default 1000,10000,50000 (50000 takes a few minutes)
#   --without-indexes   the commands on files without the lookup indexes, as the earlier build
#                       left them (the screens always run the program, which adds them)
#   --chromium          the screens in Chromium through the browser-test host instead
# BUILD_DIR defaults to build.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$repo/build}
sizes=1000,10000,50000
bench_flags=()
screen_flags=()
for arg in "$@"; do
  case "$arg" in
    --without-indexes) bench_flags+=(--without-indexes) ;;
    --chromium) screen_flags+=(--chromium "$build/tools/corvantis-web-host") ;;
    *) sizes=$arg ;;
  esac
done

cmake --build "$build" -j4 --target corvantis corvantis-scale-bench corvantis-web-host >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "## Commands: median ms through the dispatcher / the same SQL run bare (ratio)"
"$build/bench/corvantis-scale-bench" --sizes "$sizes" --keep "$tmp" "${bench_flags[@]}"

echo
echo "## Screens: ms until shown, and the threat gather (one call per asset, 8 in flight)"
results=$(xvfb-run -a -s "-screen 0 1600x1000x24" node "$repo/bench/screens.mjs" \
  --program "$build/corvantis" --dir "$tmp" --sizes "$sizes" "${screen_flags[@]}")
node -e '
  const rows = process.argv[1].trim().split("\n").map((l) => JSON.parse(l));
  const head = "| screen (" + rows[0].motor + ") | " + rows.map((r) => r.size).join(" | ") + " |";
  console.log(head);
  console.log("|---|" + rows.map(() => "---").join("|") + "|");
  const fmt = (ms) => (ms >= 1000 ? (ms / 1000).toFixed(2) + " s" : Math.round(ms) + " ms");
  console.log("| Activos until shown | " + rows.map((r) => fmt(r.activos.ms) + " (" + r.activos.nodos + " nodes)").join(" | ") + " |");
  console.log("| Amenazas until shown | " + rows.map((r) => fmt(r.amenazas.ms) + " (" + r.amenazas.nodos + " nodes)").join(" | ") + " |");
  console.log("| threat gather through the bridge | " + rows.map((r) => fmt(r.recogida.ms) + ", " + r.recogida.rechazadas + " refused").join(" | ") + " |");
' "$results"
