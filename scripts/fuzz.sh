#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given number of seconds (default 20).
# Skipped when clang is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
if ! command -v clang++ >/dev/null; then
  echo "clang is not installed: fuzzing skipped"
  exit 0
fi
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
dir="${VARNOSET_BUILD_DIR:-build}/fuzz"
if [[ ! -f "$dir/build.ninja" ]]; then
  CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNOSET_FUZZ=ON >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)"
mkdir -p "$dir/corpus"
echo "Fuzzing the record readers for ${seconds}s"
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$dir/bin/record_reader_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 "$dir/corpus" fuzz/corpus 2>"$dir/fuzz.log" || { tail -n 60 "$dir/fuzz.log"; exit 1; }
grep -E '^stat::number_of_executed_units|^Done' "$dir/fuzz.log" || true
