#!/usr/bin/env bash
# Installs what is missing, checks that the features reach each other only through their module
# headers and form no loop, builds the one configuration (scripts/build.sh: everything
# under the address and undefined-behaviour sanitizers), runs every test through ctest, then each
# fuzz target for 20 s. Extra arguments go to ctest. A failing stage does not stop the later ones.
# Each stage's wall, user and system seconds go to build/ci-cost.tsv: scripts/build-cost.sh --ci
# prints them against the budget.
set -euo pipefail
cd "$(dirname "$0")"
build_dir="${VARNOSET_BUILD_DIR:-build}"
mkdir -p "$build_dir"
cost="$build_dir/ci-cost.tsv"
times_file=$(mktemp)
trap 'rm -f "$times_file"' EXIT
printf 'stage\twall\tuser\tsystem\n' >"$cost"
failed=0
# stage <name> <command...>: runs the command and appends its seconds, its children's included,
# to $cost; a failure marks the run failed.
stage() {
  local name="$1" status=0
  shift
  local TIMEFORMAT=$'%R\t%U\t%S'
  { time { "$@" 2>&4 || status=$?; }; } 4>&2 2>"$times_file"
  printf '%s\t%s\n' "$name" "$(tail -n 1 "$times_file")" >>"$cost"
  if [[ $status -ne 0 ]]; then
    failed=1
    return 1
  fi
}

stage "package check" scripts/ensure-deps.sh || exit 1
# Features form one-way layers, each reached through its module header only (the configure step
# checks it too).
stage "layer check" python3 scripts/check-feature-layers.py || true
stage configure scripts/build.sh --configure || exit 1
if stage build scripts/build.sh; then
  stage suite ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" \
    --timeout 240 "$@" || true
  stage fuzz scripts/fuzz.sh 20 || true
fi
scripts/build-cost.sh --ci || true
exit "$failed"
