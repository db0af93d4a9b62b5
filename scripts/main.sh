#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
build_dir=${TARNWELL_BUILD_DIR:-build}
echo "Built into $build_dir."
# A loopback message exchange of the message layer.
"$build_dir/common/net/tw_message_demo"

# The authorization server keeps its files next to its program, so it runs
# from a copy in a program folder of its own (a link would point back here).
program_dir="$build_dir/authserver-run"
mkdir -p "$program_dir"
cp "$build_dir/authserver/TarnwellAuthServer" "$program_dir/TarnwellAuthServer.new"
mv -f "$program_dir/TarnwellAuthServer.new" "$program_dir/TarnwellAuthServer"
echo "Starting the authorization server in the foreground on port 7250 (stop it with Ctrl+C)."
echo "Security keys are set with: $program_dir/TarnwellAuthServer -K0 <key text>"
exec "$program_dir/TarnwellAuthServer" -debug
