#!/usr/bin/env bash
# Runs each fuzz target for the given number of seconds (default 20), all at once, after building
# them: they are part of the one sanitized configuration in build/ (scripts/build.sh), built with
# clang only. The seed is fixed (VARNOSET_FUZZ_SEED, default 1) so that a test run is repeatable;
# set it to 0 for a fresh random search. Skipped when the build is not clang's.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
seed="${VARNOSET_FUZZ_SEED:-1}"
build_dir="${VARNOSET_BUILD_DIR:-build}"
dir="$build_dir/fuzz"
targets=(record_reader_fuzzer sse_parser_fuzzer offline_queue_fuzzer quick_add_fuzzer note_document_fuzzer
         clipboard_html_fuzzer)
names=("the record readers" "the realtime stream parser" "the offline queue reader"
       "the quick-add title parser" "the note document's stored text and markdown" "a paste's HTML")
seeds=(fuzz/corpus fuzz/corpus_sse fuzz/corpus_offline_queue fuzz/corpus_quick_add fuzz/corpus_note_document
       fuzz/corpus_clipboard_html)
# The record readers cover so much code that the default scheduler's bookkeeping of its features
# took most of each run: plain scheduling runs several times as many inputs.
options=("-entropic=0" "" "" "" "" "")
scripts/build.sh --configure
if ! grep -qs 'CMAKE_CXX_COMPILER_ID "Clang"' "$build_dir"/CMakeFiles/*/CMakeCXXCompiler.cmake; then
  echo "$build_dir is not a clang build: fuzzing skipped"
  exit 0
fi
scripts/build.sh "${targets[@]}"

# run <target> <seed corpus folder> [options]: each target keeps its own working corpus and log.
run() {
  local target="$1" seeds="$2"
  shift 2
  mkdir -p "$dir/corpus/$target"
  # Allocation and free stacks of ten frames in a report: recording thirty for every allocation
  # took a quarter of the record readers' run.
  ASAN_OPTIONS="malloc_context_size=10${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$dir/$target" -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$@" "$dir/corpus/$target" "$seeds" 2>"$dir/$target.log"
}
pids=()
for i in "${!targets[@]}"; do
  echo "Fuzzing ${names[$i]} for ${seconds}s"
  run "${targets[$i]}" "${seeds[$i]}" ${options[$i]} &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${names[$i]}:"
    grep -E '^stat::number_of_executed_units|^Done' "$dir/${targets[$i]}.log" || true
  else
    echo "Fuzzing ${names[$i]} failed:"
    tail -n 60 "$dir/${targets[$i]}.log"
    failed=1
  fi
done
exit "$failed"
