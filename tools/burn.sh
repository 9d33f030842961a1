#!/usr/bin/env bash
# Runs COMMAND beside CPU burners, to see the tests hold on a busy machine:
#   tools/burn.sh [-n LOOPS] COMMAND [ARG...]
# LOOPS busy loops (default: one and a half per core) run for as long as COMMAND does, and are
# ended, by their own process ids, when it ends or the script is interrupted. The status is
# COMMAND's.
set -u
loops=$(( ($(nproc) * 3 + 1) / 2 ))
if [ "${1:-}" = -n ]; then loops=$2; shift 2; fi
[ $# -gt 0 ] || { echo "usage: tools/burn.sh [-n LOOPS] COMMAND [ARG...]" >&2; exit 2; }
burners=()
stop() { [ ${#burners[@]} -gt 0 ] && kill "${burners[@]}" 2>/dev/null; wait "${burners[@]}" 2>/dev/null; burners=(); }
trap stop EXIT
trap 'exit 130' INT TERM
for _ in $(seq "$loops"); do
  (while :; do :; done) &
  burners+=($!)
done
echo "tools/burn.sh: $loops busy loops beside: $*" >&2
"$@"
status=$?
stop
exit $status
