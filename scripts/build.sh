#!/usr/bin/env bash
# Configures (once) and builds.
#
#   scripts/build.sh [--release] [--configure] [target...]
#
# By default the one configuration the tests run in, in build/ (VARNOSET_BUILD_DIR): everything,
# under the address and undefined-behaviour sanitizers, unoptimised with line tables; programs in
# bin/, test programs in tests/, benches in bench/, the fuzz targets (clang only) in fuzz/.
# --release: the optimised build without sanitizers that ./run.sh and scripts/bench.sh use, in
# build/release; ./run.sh builds only its programs there. --configure only configures. Named
# targets are built alone. The compiler is clang unless CXX names another at the first configure;
# VARNOSET_JOBS caps the parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
# Paths relative to the checkout, so that another clone or worktree hits the same cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# A miss takes the headers from the compiler's own dependency file instead of running the
# preprocessor once more: a cold build costs about 7% less processor time.
export CCACHE_DEPEND="${CCACHE_DEPEND:-1}"
build_dir="${VARNOSET_BUILD_DIR:-build}"
release=0
configure_only=0
targets=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --release) release=1 ;;
    --configure) configure_only=1 ;;
    *) targets+=(--target "$1") ;;
  esac
  shift
done
if [[ $release -eq 1 ]]; then
  build_dir="$build_dir/release"
  options=(-DCMAKE_BUILD_TYPE=Release -DVARNOSET_SANITIZE=OFF)
  sanitized=OFF
else
  # Unoptimised, with line tables only: the quickest build whose reports still name file and
  # line (the README's "Build, run, test" has the figures).
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -gline-tables-only"
           -DVARNOSET_SANITIZE=ON)
  sanitized=ON
fi
if [[ ! -f "$build_dir/build.ninja" ]]; then
  CXX="${CXX:-clang++}" cmake -S . -B "$build_dir" -G Ninja "${options[@]}"
elif ! grep -qs "^VARNOSET_SANITIZE:BOOL=$sanitized\$" "$build_dir/CMakeCache.txt"; then
  # A folder made by an older version of this script, when build/ was the optimised build and
  # the sanitizer and fuzz builds were folders of their own inside it.
  echo "note: $build_dir is configured again as this script's $([[ $sanitized == ON ]] && echo sanitized || echo optimised) build" >&2
  for old in "$build_dir/asan" "$build_dir/fuzz"; do
    [[ -f "$old/CMakeCache.txt" ]] && rm -rf "$old"
  done
  cmake -S . -B "$build_dir" "${options[@]}"
elif [[ -z "${CXX:-}" ]] \
  && grep -qs 'CMAKE_CXX_COMPILER_ID "GNU"' "$build_dir"/CMakeFiles/*/CMakeCXXCompiler.cmake; then
  echo "note: $build_dir was configured with GCC; remove it to build with clang" >&2
fi
[[ $configure_only -eq 1 ]] && exit 0
cmake --build "$build_dir" --parallel "${VARNOSET_JOBS:-$(nproc)}" "${targets[@]}"
