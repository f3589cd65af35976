#!/usr/bin/env bash
# Builds the benches optimised (build/release, beside what ./run.sh builds) and runs them one
# after another, offscreen; each prints its figures against their targets.
#
#   scripts/bench.sh [name...]     e.g. scripts/bench.sh task_list_bench route_bench
#
# Without names every bench runs. Run them on a quiet machine: other work changes the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -gt 0 ]]; then
  names=("$@")
  scripts/build.sh --release "${names[@]}"
else
  scripts/build.sh --release benches
  names=()
  for program in "${VARNOSET_BUILD_DIR:-build}"/release/bench/*; do
    [[ -f "$program" && -x "$program" ]] && names+=("$(basename "$program")")
  done
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
failed=0
for name in "${names[@]}"; do
  echo "== $name"
  "${VARNOSET_BUILD_DIR:-build}/release/bench/$name" || { echo "$name failed" >&2; failed=1; }
done
exit "$failed"
