#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test.
# Fails when a process started by the tests is still running after them.
# $TARNWELL_TEST_LABEL runs only the tests of that ctest label. A run that
# finds no test to run (a label no test has, a build folder without tests)
# fails: it has shown nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build_dir=${TARNWELL_BUILD_DIR:-build}

# Every process the tests start inherits this marker (test helpers pass the
# environment on), so whatever is left afterwards can be found by it.
run_marker="TW_TEST_RUN=$$-$(date +%s%N)-$RANDOM"

# The processes whose environment holds the marker. grep reads the whole
# environment: with -q it would stop at the marker, and tr, writing the rest
# of a long one, would end by SIGPIPE and fail the pipeline (pipefail).
marked_processes() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -xF "$run_marker" >/dev/null; then
      echo "$pid"
    fi
  done
}

labels=(-LE fuzz)
[ -z "${TARNWELL_TEST_LABEL:-}" ] || labels+=(-L "$TARNWELL_TEST_LABEL")
status=0
env "$run_marker" ctest --test-dir "$build_dir" --no-tests=error --output-on-failure -j "${TARNWELL_JOBS:-$(nproc)}" "${labels[@]}" || status=$?

# A process that is ending as ctest returns gets a moment to go.
leftovers=$(marked_processes)
[ -z "$leftovers" ] || { sleep 2; leftovers=$(marked_processes); }
if [ -n "$leftovers" ]; then
  echo "Processes started by the tests are still running after them:" >&2
  for pid in $leftovers; do
    ps -o pid=,ppid=,args= -p "$pid" >&2 || true
  done
  for pid in $leftovers; do
    kill -KILL "$pid" 2>/dev/null || true
  done
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
