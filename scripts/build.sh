#!/usr/bin/env bash
# Configures and builds everything into ./build (or $TARNWELL_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${TARNWELL_BUILD_DIR:-build}
# Let ccache share results between clones in different folders.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
jobs=${TARNWELL_JOBS:-$(nproc)}
# Ninja, unless the build folder was configured with another generator.
generator=()
[ -f "$build_dir/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} "$@"
cmake --build "$build_dir" -j "$jobs"
