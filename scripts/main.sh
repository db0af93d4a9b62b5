#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
echo "Built into ${TARNWELL_BUILD_DIR:-build}."
