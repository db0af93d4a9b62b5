#!/usr/bin/env bash
# Builds the benchmarks into ./build/bench (they are not part of the test
# build) and runs the ones named, or all of them. Each prints its ratio to a
# baseline doing the same work. A program that fails does not stop the run:
# the ones that failed are named at the end, and the run fails.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${TARNWELL_BUILD_DIR:-build}
bash scripts/build.sh
cmake --build "$build_dir" --target benchmarks -j "${TARNWELL_JOBS:-$(nproc)}"
if [ $# -eq 0 ]; then
  set -- "$build_dir"/bench/*
fi
failed=()
for program in "$@"; do
  [ -x "$program" ] || program="$build_dir/bench/$program"
  echo "== $(basename "$program")"
  status=0
  "$program" || status=$?
  [ "$status" -eq 0 ] || failed+=("$(basename "$program") (exit status $status)")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Failed: ${failed[*]}" >&2
  exit 1
fi
