#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs the suite from
# one run folder (scripts/run-suite.sh): the authorization server, the agent,
# the default accounts and the console logged on as "system".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
echo "Built into ${TARNWELL_BUILD_DIR:-build}."
exec bash scripts/run-suite.sh
