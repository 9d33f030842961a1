#!/usr/bin/env bash
# Start-up side by side in one run under Xvfb (not run by CI):
#   floor    bare GTK window + web view on a custom scheme, one script-message round trip and a
#            local-storage write (bench/startup_floor.cpp)
#   probe    the program's start-up with its real page and database; the page's first answered
#            command and a local-storage write end it (bench/startup_probe.cpp)
#   program  the unmodified program: time until its window shows a rendered page, found by
#            polling screenshots (coarser: one screenshot takes tens of milliseconds)
# Time is from process start; memory is the UI process's peak resident size (VmHWM), and for
# floor and probe also the sum of the web and network processes' peaks. The first round starts
# with empty data folders (database and web data created); the median is over the later rounds.
#
# usage: bench/startup.sh [ROUNDS]    (default 7; BUILD_DIR defaults to build-bench)
#
# STARTUP_BEFORE=DIR compares with an earlier build in the same rounds: DIR holds that build's
# `corvantis` and its page build folder `dist/`, and may hold its `corvantis-startup-probe`. Both
# probes then serve their page from a folder (the probe's PAGE_DIR, equal cost for both); without
# an earlier probe only the pages differ. Both programs run as built.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-7}
build=${BUILD_DIR:-$repo/build-bench}

if [ -z "${STARTUP_UNDER_XVFB:-}" ]; then
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCORVANTIS_BUILD_TESTS=OFF >/dev/null
  fi
  ninja -C "$build" -j3 corvantis corvantis-startup-floor corvantis-startup-probe \
    corvantis-startup-pixel >/dev/null
  STARTUP_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
now_ns() { date +%s%N; }

# Runs one program that prints "ready NS UI_KIB CHILDREN_KIB CHILDREN_CPU_MS"; prints
# "MS UI_KIB CHILDREN_KIB CHILDREN_CPU_MS".
timed_ready() {
  local start line
  start=$(now_ns)
  line=$(timeout 60 "$@" 2>/dev/null | grep -m1 '^ready ') || { echo "- - - -"; return; }
  read -r _ ns ui children cpu <<<"$line"
  echo "$(((ns - start) / 1000000)) $ui $children $cpu"
}

# The unmodified program: a helper polls one pixel of its window until it has the colour the
# page paints there (the main area's background, right of the "Inicia sesión" line);
# prints "MS UI_KIB".
timed_program() { # PROGRAM
  local start pid line ms ui
  start=$(now_ns)
  "$1" >/dev/null 2>&1 &
  pid=$!
  line=$("$build/bench/corvantis-startup-pixel" Corvantis 700 110 111827 || true)
  ui=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
  [[ "$line" == ready* ]] || { echo "- -"; return; }
  ms=$(((${line#ready } - start) / 1000000))
  echo "$ms $ui"
}

home=$tmp/home
mkdir -p "$home"
before=${STARTUP_BEFORE:-}
before_probe=$build/bench/corvantis-startup-probe
[ -z "$before" ] || [ ! -x "$before/corvantis-startup-probe" ] || before_probe=$before/corvantis-startup-probe
page=() # the probe's page: embedded, or the build's page folder when comparing
[ -z "$before" ] || page=("$build/web/dist")
floor_rows=() probe_rows=() program_rows=() probe_before_rows=() program_before_rows=()
for round in $(seq 1 "$rounds"); do
  f=$(timed_ready "$build/bench/corvantis-startup-floor" "$tmp/floor-data")
  p=$(HOME=$home XDG_DATA_HOME=$tmp/probe-data timed_ready "$build/bench/corvantis-startup-probe" \
    ${page[@]+"${page[@]}"})
  r=$(HOME=$home XDG_DATA_HOME=$tmp/program-data timed_program "$build/corvantis")
  printf 'round %d  floor %s  probe %s  program %s' "$round" "$f" "$p" "$r" >&2
  if [ -n "$before" ]; then
    pb=$(HOME=$home XDG_DATA_HOME=$tmp/probe-before-data timed_ready "$before_probe" "$before/dist")
    rb=$(HOME=$home XDG_DATA_HOME=$tmp/program-before-data timed_program "$before/corvantis")
    printf '  probe-before %s  program-before %s' "$pb" "$rb" >&2
  fi
  echo >&2
  if [ "$round" -eq 1 ]; then
    first=("$f" "$p" "$r")
  else
    floor_rows+=("$f") probe_rows+=("$p") program_rows+=("$r")
    [ -z "$before" ] || probe_before_rows+=("$pb") program_before_rows+=("$rb")
  fi
done

median() { sort -n | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]; else print "-"}'; }
column_median() { # ROWS... -> median of field $1
  local field=$1; shift
  printf '%s\n' "$@" | awk -v f="$field" '{print $f}' | grep -v '^-$' | median
}

echo
echo "first round (empty data folders):"
printf '  %-8s %6s ms  UI %6s KiB  web+network %7s KiB  web+network CPU %5s ms\n' \
  floor ${first[0]} probe ${first[1]}
printf '  %-8s %6s ms  UI %6s KiB\n' program ${first[2]}
echo "median of $((rounds - 1)) later rounds:"
for name in floor probe; do
  declare -n rows=${name}_rows
  printf '  %-8s %6s ms  UI %6s KiB  web+network %7s KiB  web+network CPU %5s ms\n' "$name" \
    "$(column_median 1 "${rows[@]}")" "$(column_median 2 "${rows[@]}")" \
    "$(column_median 3 "${rows[@]}")" "$(column_median 4 "${rows[@]}")"
done
printf '  %-8s %6s ms  UI %6s KiB   (first painted page, unmodified program)\n' program \
  "$(column_median 1 "${program_rows[@]}")" "$(column_median 2 "${program_rows[@]}")"
if [ -n "$before" ]; then
  printf '  %-8s %6s ms  UI %6s KiB  web+network %7s KiB  web+network CPU %5s ms   (earlier build)\n' \
    probe-before "$(column_median 1 "${probe_before_rows[@]}")" \
    "$(column_median 2 "${probe_before_rows[@]}")" "$(column_median 3 "${probe_before_rows[@]}")" \
    "$(column_median 4 "${probe_before_rows[@]}")"
  printf '  %-8s %6s ms  UI %6s KiB   (earlier build)\n' program-before \
    "$(column_median 1 "${program_before_rows[@]}")" "$(column_median 2 "${program_before_rows[@]}")"
fi
ratios() { # LABEL FLOOR_ROWS_NAME PROBE_ROWS_NAME PROGRAM_ROWS_NAME
  declare -n fr=$2 pr=$3 rr=$4
  awk -v label="$1" -v fm="$(column_median 1 "${fr[@]}")" -v pm="$(column_median 1 "${pr[@]}")" \
    -v fu="$(column_median 2 "${fr[@]}")" -v pu="$(column_median 2 "${pr[@]}")" \
    -v fc="$(column_median 3 "${fr[@]}")" -v pc="$(column_median 3 "${pr[@]}")" \
    -v fp="$(column_median 4 "${fr[@]}")" -v pp="$(column_median 4 "${pr[@]}")" \
    -v rm="$(column_median 1 "${rr[@]}")" \
    'BEGIN {if (fm > 0 && fu > 0 && fc > 0 && fp > 0) printf "%s / floor: probe time %.2f, UI peak memory %.2f, web+network peak memory %.2f, web+network CPU %.2f; first painted page %.2f\n", label, pm / fm, pu / fu, pc / fc, pp / fp, rm / fm}'
}
ratios "this build" floor_rows probe_rows program_rows
[ -z "$before" ] || ratios "earlier build" floor_rows probe_before_rows program_before_rows
uptime
