#!/usr/bin/env bash
# Builds with a sanitizer into a folder of its own (build-address,
# build-thread) and runs the tests of that form. Every process of the run
# writes its sanitizer reports into <build>/sanitizer-reports, the programs
# the tests start included; the run fails on any report, and shows it.
#   address  AddressSanitizer, LeakSanitizer and UBSan: the whole suite
#   thread   ThreadSanitizer: the threaded suites (ctest label "threads"),
#            with testing/tsan.supp (one entry: a queued invokeMethod from
#            a worker, whose hand-off through Qt the tool cannot see)
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-}
export TARNWELL_BUILD_DIR=${TARNWELL_BUILD_DIR:-build-$kind}
reports=$TARNWELL_BUILD_DIR/sanitizer-reports
[[ $reports = /* ]] || reports=$PWD/$reports
# The sanitizers split their options at blanks, so paths go in quotes.
case "$kind" in
address)
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=1}:log_path='$reports/asan'"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}:log_path='$reports/ubsan'"
  export LSAN_OPTIONS="suppressions='$PWD/testing/lsan.supp':print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  ;;
thread)
  export TSAN_OPTIONS="suppressions='$PWD/testing/tsan.supp' halt_on_error=1 ${TSAN_OPTIONS:-} log_path='$reports/tsan'"
  export TARNWELL_TEST_LABEL=threads
  # The programs of the label, and what they start.
  export TARNWELL_TARGETS=tw_tests_threads
  ;;
*)
  echo "usage: $0 address|thread" >&2
  exit 2
  ;;
esac
bash scripts/install-deps.sh
bash scripts/build.sh -DTARNWELL_SANITIZE="$kind" -DTARNWELL_BENCHMARKS=OFF
rm -rf "$reports"
mkdir -m 1777 -p "$reports" # tests run some programs as other users
status=0
bash scripts/test.sh || status=$?
shopt -s nullglob
found=("$reports"/*)
if [ ${#found[@]} -gt 0 ]; then
  echo "Sanitizer reports (${#found[@]}), in $reports:" >&2
  for report in "${found[@]}"; do
    echo "== $report" >&2
    cat "$report" >&2
  done
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
