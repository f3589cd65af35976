#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for the given number of seconds (default 20).
# The seed is fixed (VARNOSET_FUZZ_SEED, default 1) so that a test run is repeatable; set it to 0
# for a fresh random search. Skipped when clang is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
seed="${VARNOSET_FUZZ_SEED:-1}"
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
# run <target> <seed corpus folder> <what>: each target keeps its own working corpus.
run() {
  local target="$1" seeds="$2" what="$3"
  mkdir -p "$dir/corpus/$target"
  echo "Fuzzing $what for ${seconds}s"
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$dir/bin/$target" -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$dir/corpus/$target" "$seeds" 2>"$dir/$target.log" \
    || { tail -n 60 "$dir/$target.log"; exit 1; }
  grep -E '^stat::number_of_executed_units|^Done' "$dir/$target.log" || true
}
run record_reader_fuzzer fuzz/corpus "the record readers"
run sse_parser_fuzzer fuzz/corpus_sse "the realtime stream parser"
run offline_queue_fuzzer fuzz/corpus_offline_queue "the offline queue reader"
