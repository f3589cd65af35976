#!/usr/bin/env bash
# What the last build cost, from ninja's log: the step-seconds (each step's own time, which is its
# processor time while the steps fit the cores) per target and in total, the ten costliest steps,
# and the cost per thousand lines of source. Reads build/ (the one configuration CI builds); give
# build folders to read others (build/release: ./run.sh's). --all reads every build the log
# remembers. --touch FILE says what a change of FILE would rebuild in each folder, from ninja's
# recorded headers and its build graph (nothing is touched), priced at the steps' last times.
# --ci prints only what the last ./test.sh cost by stage against the budget (build/ci-cost.tsv),
# which also ends the other reports.
#
#   scripts/build-cost.sh [--ci] [--all] [--top N] [--touch FILE] [build folder...]
set -euo pipefail
cd "$(dirname "$0")/.."
all=0
ci=0
top=10
touch=""
dirs=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --ci) ci=1 ;;
    --all) all=1 ;;
    --top) top="$2"; shift ;;
    --touch) touch="$2"; shift ;;
    *) dirs+=("$1") ;;
  esac
  shift
done
base="${VARNOSET_BUILD_DIR:-build}"
# The processor-seconds a cold ./test.sh may take: a 2-core machine runs it in about 45 minutes.
budget="${VARNOSET_CI_BUDGET:-5000}"

# ci_report: the stages of the last ./test.sh, their processor time (user + system) and the build
# stage's step-seconds, against the budget.
ci_report() {
  local tsv="$base/ci-cost.tsv"
  if [[ ! -f "$tsv" ]]; then
    echo "no $tsv: ./test.sh writes it"
    return 0
  fi
  local steps=""
  [[ -f "$base/.ninja_log" ]] && steps=$(ninja_total "$base")
  awk -F '\t' -v budget="$budget" -v steps="$steps" -v when="$(date -r "$tsv" '+%F %R')" '
    NR == 1 { next }
    {
      n++; name[n] = $1; wall[n] = $2; cpu[n] = $3 + $4
      total += cpu[n]; totalWall += $2
    }
    END {
      printf "the last ./test.sh (%s), by stage:\n", when
      printf "  %-14s %8s %12s\n", "stage", "wall s", "processor s"
      for (i = 1; i <= n; i++) {
        extra = (name[i] == "build" && steps != "") ? sprintf("   (%s step-seconds)", steps) : ""
        printf "  %-14s %8.0f %12.0f%s\n", name[i], wall[i], cpu[i], extra
      }
      printf "  %-14s %8.0f %12.0f\n", "all", totalWall, total
      printf "%.0f of the %d processor-seconds a cold run may take (%.0f%%); a compiler cache that\n", total, budget, 100 * total / budget
      printf "held some of the build makes this run cheaper than a cold one\n"
    }' "$tsv"
}

# ninja_total <dir>: the step-seconds of the last build in the folder's ninja log.
ninja_total() {
  awk -F '\t' '
    FNR == 1 { next }
    {
      if ($2 + 0 < lastEnd) seg++
      lastEnd = $2 + 0
      key = seg "\t" $1 "\t" $2 "\t" $5
      if (key in seen) next
      seen[key] = 1
      if ($4 !~ /cmake\.verify_globs$/) lastReal = seg
      cost[seg] += ($2 - $1) / 1000.0
    }
    END { printf "%.0f", cost[lastReal] }' "$1/.ninja_log"
}

if [[ $ci -eq 1 ]]; then
  ci_report
  exit 0
fi
if [[ ${#dirs[@]} -eq 0 && -f "$base/.ninja_log" ]]; then
  dirs+=("$base")
fi
[[ ${#dirs[@]} -gt 0 ]] || { echo "no ninja log: build first" >&2; exit 1; }

# Lines of the sources the builds compile (headers included), for the cost per thousand.
lines=$(find toolkit plugins runner app server tests bench tools fuzz \
          \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 cat | wc -l)

report=$(mktemp)
trap 'rm -f "$report" "$report".*' EXIT

# touched <dir>: the outputs a change of $touch makes ninja build again, one a line: the objects
# whose recorded headers name it, then every step that takes one of those as an input, and so on.
touched() {
  local src file rel
  src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt")
  file="$src/$touch"
  [[ -f "$file" ]] || { echo "no $file" >&2; return 0; }
  rel=$(realpath --relative-to="$1" "$file")
  ninja -C "$1" -t deps 2>/dev/null | awk -v rel="$rel" -v abs="$file" '
    /^[^ ].*: #deps/ { sub(/: #deps.*/, ""); current = $0; next }
    /^    / { sub(/^ +/, ""); if ($0 == rel || $0 == abs) print current }
  ' | sort -u > "$report.objects"
  awk '
    FILENAME == ARGV[1] { dirty[$0] = 1; queue[++q] = $0; next }
    /^build / {
      line = substr($0, 7)
      split(line, halves, ": ")
      outs = halves[1]; sub(/ \|.*/, "", outs)
      ins = substr(line, length(halves[1]) + 3)
      sub(/ \|\|.*/, "", ins)
      n = split(ins, words, " ")
      for (w = 2; w <= n; w++) if (words[w] != "|") users[words[w]] = users[words[w]] " " outs
    }
    END {
      for (h = 1; h <= q; h++) {
        m = split(users[queue[h]], next_, " ")
        for (k = 1; k <= m; k++) if (!(next_[k] in dirty)) { dirty[next_[k]] = 1; queue[++q] = next_[k] }
      }
      for (o in dirty) print o
    }
  ' "$report.objects" "$1/build.ninja"
  rm -f "$report.objects"
}

grand=0
for dir in "${dirs[@]}"; do
  echo "== $dir"
  # One step can name several outputs with the same times and command hash: count it once.
  # A build's steps are logged as they end, so an end earlier than the last one starts a new build.
  rebuilt=/dev/null
  if [[ -n "$touch" ]]; then
    rebuilt="$report.touched"
    touched "$dir" > "$rebuilt"
  fi
  awk -F '\t' -v all="$all" -v top="$top" -v lines="$lines" -v touched="$touch" '
    FILENAME != ARGV[ARGC - 1] { again[$1] = 1; next }
    FNR == 1 { next }
    # A build that only checked its globs (a no-op re-run) leaves the one before it the last.
    {
      if ($2 + 0 < lastEnd) seg++
      lastEnd = $2 + 0
      key = seg "\t" $1 "\t" $2 "\t" $5
      if (key in seen) next
      seen[key] = 1
      if ($4 !~ /cmake\.verify_globs$/) lastReal = seg
      m++; lineSeg[m] = seg; lineStart[m] = $1; lineEnd[m] = $2; lineOut[m] = $4
    }
    function target(path) {
      if (match(path, /CMakeFiles\/[^\/]+\.dir\//))
        return substr(path, RSTART + 11, RLENGTH - 16)
      sub(/.*\//, "", path)
      sub(/^lib/, "", path); sub(/\.(a|so)(\.[0-9.]+)?$/, "", path)
      return path
    }
    END {
      # A change is priced at the latest time of each step, whichever build last ran it.
      for (i = 1; i <= m; i++) latest[lineOut[i]] = i
      for (i = 1; i <= m; i++)
        if (touched != "" ? latest[lineOut[i]] == i : all || lineSeg[i] == lastReal) {
          n++; start[n] = lineStart[i]; end[n] = lineEnd[i]; out[n] = lineOut[i]
        }
      if (touched != "") {
        whole = 0; k = 0
        for (i = 1; i <= n; i++) {
          whole += (end[i] - start[i]) / 1000.0
          if (out[i] in again) { k++; start[k] = start[i]; end[k] = end[i]; out[k] = out[i] }
        }
        printf "a change of %s rebuilds %d steps of the %d; ", touched, k, n
        part = 0
        for (i = 1; i <= k; i++) part += (end[i] - start[i]) / 1000.0
        printf "%.0f of %.0f step-seconds (%.1f%%)\n", part, whole, whole ? 100 * part / whole : 0
        n = k
      }
      total = 0; first = -1; last = 0
      for (i = 1; i <= n; i++) {
        s = (end[i] - start[i]) / 1000.0
        total += s
        t = target(out[i])
        cost[t] += s; steps[t]++
        if (first < 0 || start[i] < first) first = start[i]
        if (end[i] > last) last = end[i]
      }
      printf "%d steps, %.0f step-seconds, %.0f s from first start to last end\n", n, total, (last - first) / 1000.0
      if (lines > 0)
        printf "%.1f step-seconds per thousand lines (%d lines)\n", total / (lines / 1000.0), lines
      printf "\nper target (step-seconds, steps):\n"
      cmd = "sort -t \"\t\" -k1,1nr | head -n 40"
      for (t in cost) printf "%.1f\t%d\t%s\n", cost[t], steps[t], t | cmd
      close(cmd)
      printf "\nthe %d costliest steps (seconds):\n", top
      cmd = "sort -t \"\t\" -k1,1nr | head -n " top
      for (i = 1; i <= n; i++) printf "%.1f\t%s\n", (end[i] - start[i]) / 1000.0, out[i] | cmd
      close(cmd)
      printf "TOTAL\t%.0f\n", total
    }
  ' "$rebuilt" "$dir/.ninja_log" > "$report"
  grep -v '^TOTAL' "$report"
  grand=$((grand + $(awk -F '\t' '/^TOTAL/ { print $2 }' "$report")))
  echo
done
if [[ ${#dirs[@]} -gt 1 ]]; then
  echo "all builds read: $grand step-seconds"
fi
[[ -n "$touch" ]] || ci_report
