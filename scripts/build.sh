#!/usr/bin/env bash
# Configures and builds everything into ./build (or $TARNWELL_BUILD_DIR);
# only the targets in $TARNWELL_TARGETS when it is set.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${TARNWELL_BUILD_DIR:-build}
# Let ccache share results between clones in different folders.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
# Objects built on a precompiled header are cacheable only with these.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
jobs=${TARNWELL_JOBS:-$(nproc)}
# Ninja, unless the build folder was configured with another generator.
generator=()
[ -f "$build_dir/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} "$@"
targets=()
[ -z "${TARNWELL_TARGETS:-}" ] || targets=(--target $TARNWELL_TARGETS)
cmake --build "$build_dir" -j "$jobs" "${targets[@]}"
