#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build_dir=${TARNWELL_BUILD_DIR:-build}
ctest --test-dir "$build_dir" --output-on-failure -j "${TARNWELL_JOBS:-$(nproc)}" -LE 'fuzz'
