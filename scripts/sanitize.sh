#!/usr/bin/env bash
# The state, core and feature tests under the address and undefined-behaviour sanitizers, in a
# clang build of their own (build/asan). `scripts/sanitize.sh build` only builds them; otherwise
# they run through ctest, extra arguments going to ctest; VARNOSET_JOBS caps the build's jobs.
# Their server is the main build's (build/bin/varnoset-server): it is not what these tests check,
# and it costs minutes to build.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
# Paths relative to the checkout, so that another clone or worktree hits the same cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
build_dir="${VARNOSET_BUILD_DIR:-build}"
mkdir -p "$build_dir"
build_dir="$(cd "$build_dir" && pwd)"
dir="$build_dir/asan"
if [[ ! -f "$dir/build.ninja" ]]; then
  # Unoptimised, with line tables only: the quickest build whose reports still name file and
  # line. Instrumented, -O1 took more than twice the processor time to build, and the tests run
  # little slower without it.
  CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -gline-tables-only" -DVARNOSET_SANITIZE=ON \
    -DVARNOSET_TEST_SERVER="$build_dir/bin/varnoset-server" >/dev/null
fi
cmake --build "$dir" --target sanitized_tests --parallel "${VARNOSET_JOBS:-$(nproc)}"
[[ "${1:-}" == "build" ]] && exit 0

export QT_QPA_PLATFORM=offscreen
# Leaks count; the suppressions name only what is left at exit (scripts/lsan-suppressions.txt).
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 240 "$@"
