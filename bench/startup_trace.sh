#!/usr/bin/env bash
# Where the program's start-up goes, step by step, in the real window under Xvfb (not run by CI):
# the start-up probe in trace mode (bench/startup_probe.cpp) against the embedded page, then
# against a copy of the page built with module marks (web/vite.config.js, CORVANTIS_STARTUP_MARKS),
# which splits the script's first run by package. The marks cost a little themselves, so read the
# step times from the first table and the split from the second.
#
# usage: bench/startup_trace.sh [ROUNDS [LABEL=PAGE_DIR...]]
#   ROUNDS defaults to 7, BUILD_DIR to build-bench; each LABEL=PAGE_DIR traces one more page build
#   folder (an earlier build's dist, say) in the same run, so pages can be compared side by side.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-7}
build=${BUILD_DIR:-$repo/build-bench}

if [ -z "${STARTUP_UNDER_XVFB:-}" ]; then
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCORVANTIS_BUILD_TESTS=OFF >/dev/null
  fi
  ninja -C "$build" -j3 corvantis-startup-probe >/dev/null
  marked=$(mktemp -d)
  (cd "$repo/web" && CORVANTIS_STARTUP_MARKS=1 npx vite build --outDir "$marked" --emptyOutDir \
    --logLevel error)
  STARTUP_UNDER_XVFB=1 STARTUP_MARKED_PAGE=$marked exec xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$0" "$@"
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp" "$STARTUP_MARKED_PAGE"' EXIT
home=$tmp/home
mkdir -p "$home"
# One warm-up round (empty data folders), then ROUNDS traced rounds.
run() { # label, probe arguments...
  local label=$1 start
  shift
  : >"$tmp/$label"
  for round in $(seq 0 "$rounds"); do
    start=$(date +%s%N)
    line=$(HOME=$home XDG_DATA_HOME=$tmp/data timeout 60 "$build/bench/corvantis-startup-probe" \
      --trace "$@" 2>/dev/null | grep -m1 '^trace ') || continue
    [ "$round" -eq 0 ] || echo "$start $line" >>"$tmp/$label"
  done
}
pages=("embedded page=" "the same page built with module marks=$STARTUP_MARKED_PAGE" "${@:2}")
for i in "${!pages[@]}"; do
  dir=${pages[$i]#*=}
  run "page$i" ${dir:+"$dir"}
done
uptime
for i in "${!pages[@]}"; do
  echo "== ${pages[$i]%%=*}"
  node "$repo/bench/startup_trace.mjs" <"$tmp/page$i"
done
