# Sourced by the shell tests: how long a wait may take, and waiting on a state.
# Each deadline is written as a quiet machine's generous time and multiplied by
# CORVANTIS_TEST_SLOWDOWN (default 4; raise it on a machine busier than one and a half busy loops
# per core). A wait that gives up says what it waited for.
slowdown=${CORVANTIS_TEST_SLOWDOWN:-4}

# deadline SECONDS: SECONDS scaled, in whole seconds.
deadline() { awk -v s="$1" -v f="$slowdown" 'BEGIN { d = s * f; printf "%d\n", (d < 1 ? 1 : d) }'; }

# wait_for SECONDS WHAT COMMAND...: runs COMMAND until it succeeds; after SECONDS (scaled) says
# that WHAT did not happen and fails.
wait_for() {
  local end=$((SECONDS + $(deadline "$1"))) what=$2
  shift 2
  until "$@"; do
    if [ $SECONDS -ge $end ]; then
      echo "gave up waiting for $what" >&2
      return 1
    fi
    sleep 0.1
  done
}
