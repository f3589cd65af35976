#!/usr/bin/env bash
# Installs what is missing, checks that the features reach each other only through their module
# headers and form no loop, builds, and runs every test through ctest; then the state,
# core and feature tests again under the address and undefined-behaviour sanitizers; then the
# fuzz targets. Extra arguments go to both ctest runs.
# A failing stage does not stop the later ones.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-deps.sh
failed=0
# Features form one-way layers, each reached through its module header only (the configure step
# checks it too).
python3 scripts/check-feature-layers.py || failed=1
build_dir="${VARNOSET_BUILD_DIR:-build}"
mkdir -p "$build_dir"
scripts/build.sh
# Then the sanitizer and fuzz builds share the cores, at low priority, while the suite runs: it
# waits on its server far more than it computes. More jobs than cores would cost processor time
# (every step runs slower) and save no wall time.
cores=$(nproc)
fuzz_jobs=$(( cores >= 4 ? cores / 4 : 1 ))
asan_jobs=$(( cores > fuzz_jobs ? cores - fuzz_jobs : 1 ))
setsid nice -n 10 env VARNOSET_JOBS="$asan_jobs" scripts/sanitize.sh build \
  >"$build_dir/asan-build.log" 2>&1 &
asan_build=$!
setsid nice -n 10 env VARNOSET_JOBS="$fuzz_jobs" scripts/fuzz.sh build \
  >"$build_dir/fuzz-build.log" 2>&1 &
fuzz_build=$!
trap 'kill -- -"$asan_build" -"$fuzz_build" 2>/dev/null || true' EXIT
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" \
  --timeout 120 "$@" || failed=1

# finish <pid> <log>: waits for a background build; on failure shows the end of its log.
finish() {
  wait "$1" && return 0
  tail -n 60 "$2"
  return 1
}
if finish "$asan_build" "$build_dir/asan-build.log"; then
  echo "Sanitizer run of the state, core and feature tests"
  scripts/sanitize.sh "$@" || failed=1
else
  failed=1
fi
if finish "$fuzz_build" "$build_dir/fuzz-build.log"; then
  scripts/fuzz.sh 20 || failed=1
else
  failed=1
fi
trap - EXIT
exit "$failed"
