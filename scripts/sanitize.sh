#!/usr/bin/env bash
# Builds with a sanitizer into a folder of its own (build-address,
# build-thread) and runs the tests of that form; a sanitizer's report fails
# the test it came from.
#   address  AddressSanitizer, LeakSanitizer and UBSan: the whole suite
#   thread   ThreadSanitizer: the threaded suites (ctest label "threads"),
#            Qt's internals suppressed by testing/tsan.supp
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-}
case "$kind" in
address)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_stack_use_after_return=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
  ;;
thread)
  export TSAN_OPTIONS="suppressions=$PWD/testing/tsan.supp halt_on_error=1 ${TSAN_OPTIONS:-}"
  export TARNWELL_TEST_LABEL=threads
  # The programs of the label, and what they start.
  export TARNWELL_TARGETS="NetTests AuthServerTests AgentTests FakeAgentTests ConsoleBaseTests ConsoleCoreTests"
  ;;
*)
  echo "usage: $0 address|thread" >&2
  exit 2
  ;;
esac
export TARNWELL_BUILD_DIR=${TARNWELL_BUILD_DIR:-build-$kind}
bash scripts/install-deps.sh
bash scripts/build.sh -DTARNWELL_SANITIZE="$kind" -DTARNWELL_BENCHMARKS=OFF
bash scripts/test.sh
