#!/usr/bin/env bash
# Runs each GoogleTest program of a built tree whole, all of its tests in one
# process and in a shuffled order, where ctest runs every test in a process
# of its own: a test that depends on what another test of its program did or
# left behind (a current folder, a server's contents, a setting) fails here.
#
#   TARNWELL_BUILD_DIR     the build folder (default: build)
#   TARNWELL_JOBS          programs run at once (default: the cores)
#   TARNWELL_SHUFFLE_SEED  the order's seed, 1 to 99999 (default: a new one)
#
# Prints the programs that failed, with their output's failures, and fails;
# fails too when the build folder gives no test program to run.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${TARNWELL_BUILD_DIR:-build}
seed=${TARNWELL_SHUFFLE_SEED:-$((RANDOM % 99999 + 1))}
logs=$(mktemp -d "${TMPDIR:-/tmp}/tw-test-programs.XXXXXX")
trap 'rm -rf "$logs"' EXIT

# One line per program: its folder, then the command ctest gives its tests
# (the environment settings and the program), without the test filter.
ctest --test-dir "$build_dir" --show-only=json-v1 -LE fuzz | python3 -c '
import json, sys
programs = {}
for test in json.load(sys.stdin)["tests"]:
    command = test.get("command", [])
    if not any(a.startswith("--gtest_filter=") for a in command):
        continue
    folder = next((p["value"] for p in test.get("properties", []) if p["name"] == "WORKING_DIRECTORY"), ".")
    command = [a for a in command if not a.startswith("--gtest_")]
    programs.setdefault(command[-1], (folder, command))
for folder, command in programs.values():
    print("\t".join([folder] + command))
' >"$logs/programs"

count=$(wc -l <"$logs/programs")
# No program to run (a build folder not built, or none at all) shows nothing.
if [ "$count" -eq 0 ]; then
  echo "No test programs in $build_dir: nothing was run" >&2
  exit 1
fi
echo "Running $count test programs whole, shuffled with seed $seed"
export seed logs
run_program() {
  local folder command name
  IFS=$'\t' read -r -a command <<<"$1"
  folder=${command[0]}
  name=$(basename "${command[-1]}")
  if ! (cd "$folder" && "${command[@]:1}" --gtest_shuffle --gtest_random_seed="$seed") >"$logs/$name.log" 2>&1; then
    echo "$name" >>"$logs/failed"
  fi
}
export -f run_program
xargs -d '\n' -P "${TARNWELL_JOBS:-$(nproc)}" -I{} bash -c 'run_program "$1"' _ {} <"$logs/programs"

[ -s "$logs/failed" ] || { echo "Every program passed"; exit 0; }
while read -r name; do
  echo "== $name failed (seed $seed):"
  grep -E -A8 "Failure|FAILED  \]" "$logs/$name.log" | head -40
done <"$logs/failed"
exit 1
