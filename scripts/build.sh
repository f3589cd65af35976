#!/usr/bin/env bash
# Configures (once) and builds everything into build/, programs in build/bin/. The compiler is
# clang unless CXX names another at the first configure; VARNOSET_JOBS caps the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
# Paths relative to the checkout, so that another clone or worktree hits the same cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
build_dir="${VARNOSET_BUILD_DIR:-build}"
if [[ ! -f "$build_dir/build.ninja" ]]; then
  CXX="${CXX:-clang++}" cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE="${VARNOSET_BUILD_TYPE:-Release}"
elif [[ -z "${CXX:-}" ]] \
  && grep -qs 'CMAKE_CXX_COMPILER_ID "GNU"' "$build_dir"/CMakeFiles/*/CMakeCXXCompiler.cmake; then
  echo "note: $build_dir was configured with GCC; remove it to build with clang" >&2
fi
cmake --build "$build_dir" --parallel "${VARNOSET_JOBS:-$(nproc)}"
