#!/usr/bin/env bash
# Configures (once) and builds everything into build/, programs in build/bin/.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
build_dir="${VARNOSET_BUILD_DIR:-build}"
if [[ ! -f "$build_dir/build.ninja" ]]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="${VARNOSET_BUILD_TYPE:-Release}"
fi
cmake --build "$build_dir" --parallel "$(nproc)"
