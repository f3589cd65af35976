#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest, then the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure-deps.sh
build_dir="${VARNOSET_BUILD_DIR:-build}"
mkdir -p "$build_dir"
# The fuzz targets build beside the main build, at low priority: they take the cores its last,
# long steps leave idle.
setsid nice -n 10 scripts/fuzz.sh build >"$build_dir/fuzz-build.log" 2>&1 &
fuzz_build=$!
trap 'kill -- -"$fuzz_build" 2>/dev/null || true' EXIT
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 120 "$@"
if ! wait "$fuzz_build"; then
  tail -n 60 "$build_dir/fuzz-build.log"
  exit 1
fi
trap - EXIT
scripts/fuzz.sh 20
