#!/usr/bin/env bash
# Builds the benchmarks into ./build/bench (they are not part of the test
# build) and runs the ones named, or all of them. Each prints its ratio to a
# baseline doing the same work.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${TARNWELL_BUILD_DIR:-build}
bash scripts/build.sh
cmake --build "$build_dir" --target benchmarks -j "${TARNWELL_JOBS:-$(nproc)}"
if [ $# -eq 0 ]; then
  set -- "$build_dir"/bench/*
fi
for program in "$@"; do
  [ -x "$program" ] || program="$build_dir/bench/$program"
  echo "== $(basename "$program")"
  "$program"
done
