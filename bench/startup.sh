#!/usr/bin/env bash
# Start-up side by side in one run under Xvfb (not run by CI):
#   floor    bare GTK window + web view on a custom scheme, one script-message round trip and a
#            local-storage write (bench/startup_floor.cpp), drawn as WebKit draws by default
#   alike    the same floor drawn as the program draws on this machine (without GPU compositing
#            where there is no GPU render node); the ratios are taken against this one
#   probe    the program's start-up with its real page and database; the page's first answered
#            command and a local-storage write end it (bench/startup_probe.cpp)
#   program  the unmodified program: time until its window shows a rendered page, found by
#            polling screenshots (coarser: one screenshot takes tens of milliseconds)
# Time is from process start; memory is the UI process's peak resident size (VmHWM), and for
# floor and probe also the web process's and the web and network processes' together, with the
# CPU time those used by the answer and the web process's in the second after it. The first round
# starts with empty data folders (database and web data created); the median is over the later
# rounds.
#
# usage: bench/startup.sh [ROUNDS]    (default 7; BUILD_DIR defaults to build-bench)
#
# STARTUP_BEFORE=DIR compares with an earlier build in the same rounds: DIR holds that build's
# page build folder `dist/`, and may hold its `corvantis` and `corvantis-startup-probe`. Both
# probes then serve their page from a folder (the probe's PAGE_DIR, equal cost for both); without
# an earlier probe only the pages differ. Both programs run as built; without an earlier
# `corvantis` only the probes are compared.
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

# Runs one program that prints its "ready" line (bench/startup_report.h); prints "MS UI_KIB
# WEB_KIB WEB_NET_KIB WEB_NET_CPU_MS WEB_CPU_1S_MS": time to the answer, the UI, web and web plus
# network processes' peaks, their CPU by the answer, and the web process's CPU in the second after.
timed_ready() {
  local start line
  start=$(now_ns)
  line=$(timeout 60 "$@" 2>/dev/null | grep -m1 '^ready ') || { echo "- - - - - -"; return; }
  read -r _ ns ui web other web_cpu other_cpu web_cpu_1s _ <<<"$line"
  echo "$(((ns - start) / 1000000)) $ui $web $((web + other)) $((web_cpu + other_cpu))" \
    "$((web_cpu_1s - web_cpu))"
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
loads=() floor_rows=() alike_rows=() probe_rows=() program_rows=()
probe_before_rows=() program_before_rows=()
# The steps of one round; each round starts one step later, so that no build always runs right
# after another (a start just after another is slowed by what that one left behind).
step_floor() { f=$(timed_ready "$build/bench/corvantis-startup-floor" "$tmp/floor-data"); }
step_alike() {
  a=$(timed_ready "$build/bench/corvantis-startup-floor" --drawn-alike "$tmp/alike-data")
}
step_this() {
  p=$(HOME=$home XDG_DATA_HOME=$tmp/probe-data timed_ready "$build/bench/corvantis-startup-probe" \
    ${page[@]+"${page[@]}"})
  r=$(HOME=$home XDG_DATA_HOME=$tmp/program-data timed_program "$build/corvantis")
}
step_before() {
  pb=$(HOME=$home XDG_DATA_HOME=$tmp/probe-before-data timed_ready "$before_probe" "$before/dist")
  rb="- -"
  [ ! -x "$before/corvantis" ] ||
    rb=$(HOME=$home XDG_DATA_HOME=$tmp/program-before-data timed_program "$before/corvantis")
}
steps=(step_floor step_alike step_this)
[ -z "$before" ] || steps+=(step_before)
for round in $(seq 1 "$rounds"); do
  load=$(cut -d' ' -f1 /proc/loadavg)
  for i in "${!steps[@]}"; do
    "${steps[$(((i + round) % ${#steps[@]}))]}"
  done
  printf 'round %d  load %s  floor %s  alike %s  probe %s  program %s' "$round" "$load" "$f" "$a" \
    "$p" "$r" >&2
  [ -z "$before" ] || printf '  probe-before %s  program-before %s' "$pb" "$rb" >&2
  echo >&2
  loads+=("$load")
  if [ "$round" -eq 1 ]; then
    first=("$f" "$a" "$p" "$r")
  else
    floor_rows+=("$f") alike_rows+=("$a") probe_rows+=("$p") program_rows+=("$r")
    [ -z "$before" ] || probe_before_rows+=("$pb") program_before_rows+=("$rb")
  fi
done

median() { sort -n | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]; else print "-"}'; }
column_median() { # ROWS... -> median of field $1
  local field=$1; shift
  printf '%s\n' "$@" | awk -v f="$field" '$f != "-" {print $f}' | median
}

row_format='  %-14s %5s ms  UI %6s KiB  web %6s KiB  web+network %6s KiB  CPU %4s ms  web CPU 1 s after %4s ms%s\n'
median_row() { # LABEL ROWS_NAME [NOTE]
  declare -n rows=$2
  printf "$row_format" "$1" "$(column_median 1 "${rows[@]}")" "$(column_median 2 "${rows[@]}")" \
    "$(column_median 3 "${rows[@]}")" "$(column_median 4 "${rows[@]}")" \
    "$(column_median 5 "${rows[@]}")" "$(column_median 6 "${rows[@]}")" "${3:-}"
}
echo
echo "first round (empty data folders):"
names=(floor "floor alike" probe)
for i in 0 1 2; do
  # shellcheck disable=SC2086
  printf "$row_format" "${names[$i]}" ${first[$i]} ""
done
printf '  %-14s %5s ms  UI %6s KiB\n' program ${first[3]}
echo "median of $((rounds - 1)) later rounds (CPU: web+network by the answer):"
median_row "floor" floor_rows "   (drawn by default)"
median_row "floor alike" alike_rows "   (drawn as the program draws)"
median_row "probe" probe_rows
printf '  %-14s %5s ms  UI %6s KiB   (first painted page, unmodified program)\n' program \
  "$(column_median 1 "${program_rows[@]}")" "$(column_median 2 "${program_rows[@]}")"
if [ -n "$before" ]; then
  median_row probe-before probe_before_rows "   (earlier build)"
  printf '  %-14s %5s ms  UI %6s KiB   (earlier build)\n' program-before \
    "$(column_median 1 "${program_before_rows[@]}")" "$(column_median 2 "${program_before_rows[@]}")"
fi
ratios() { # LABEL FLOOR_ROWS_NAME PROBE_ROWS_NAME PROGRAM_ROWS_NAME|"" FLOOR_LABEL
  declare -n fr=$2 pr=$3
  local rm=0 f
  if [ -n "${4:-}" ]; then
    declare -n rr=$4
    rm=$(column_median 1 "${rr[@]}")
  fi
  local args=(-v label="$1" -v floor="$5" -v rm="$rm")
  for f in 1 2 3 4 5 6; do
    args+=(-v "f$f=$(column_median "$f" "${fr[@]}")" -v "p$f=$(column_median "$f" "${pr[@]}")")
  done
  awk "${args[@]}" 'BEGIN {
    if (f1 <= 0 || f2 <= 0 || f3 <= 0 || f4 <= 0 || f5 <= 0) exit
    printf "%s / %s: answer %.2f, UI peak %.2f, web peak %.2f, web+network peak %.2f, web+network CPU %.2f", label, floor, p1 / f1, p2 / f2, p3 / f3, p4 / f4, p5 / f5
    if (f6 > 0) printf ", web CPU 1 s after %.2f", p6 / f6
    if (rm > 0) printf "; first painted page %.2f", rm / f1
    printf "\n"
  }'
}
for floor in alike floor; do
  ratios "this build" ${floor}_rows probe_rows program_rows "$floor"
  [ -z "$before" ] || ratios "earlier build" ${floor}_rows probe_before_rows program_before_rows "$floor"
done
ratios "floor" alike_rows floor_rows "" alike
uptime
# The load average each round began with: a busy machine stretches the program's start more than
# the floor's, so read the ratios beside it.
printf '%s\n' "${loads[@]}" | sort -n | awk '{v[NR]=$1} END {if (NR) printf "load average at the rounds: %s to %s, median %s\n", v[1], v[NR], v[int((NR+1)/2)]}'
