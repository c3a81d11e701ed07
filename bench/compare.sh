#!/usr/bin/env bash
# Builds the Release tools and measures, side by side on the same generated files:
#   1. loading + indicators of 1,000 markets x 5,000 lines against `wc -l` over the files
#   2. correlating 2,000 markets of 60 rows against pandas DataFrame.corr() on their aligned
#      34-day matrix
#   3. the whole `orvant-cli analyze` road for 1,000 markets x 5,000 lines on 2 cores
#   4. the peak resident size of correlating 2,000 markets, per pair
# Each time is the median of RUNS runs (default 7). BUILD_DIR defaults to build/perf.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build/perf}
runs=${RUNS:-7}
cores=$(nproc)

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVANT_BUILD_BENCH=ON -DORVANT_BUILD_GUI=OFF >/dev/null
cmake --build "$build" -j"$cores" --target orvant-perf orvant-cli >/dev/null
perf_tool=$build/bench/orvant-perf
cli=$build/app/orvant-cli
# The first Python that has pandas (the Debian package installs it for /usr/bin/python3).
python=""
for candidate in ${PYTHON:-} python3 /usr/bin/python3; do
  if "$candidate" -c 'import pandas' 2>/dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || { echo "python3-pandas is needed (apt-get install python3-pandas)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/orvant-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.6f\n", b - a }'; }
verdict() { awk -v v="$1" -v t="$2" -v op="$3" 'BEGIN { ok = (op == "le") ? v <= t : v < t; print ok ? "met" : "not met" }'; }

echo "machine: $cores cores ($(uname -m)), runs per figure: $runs"

# 1. Loading + indicators against wc -l, alternating so that both see the same cache.
"$perf_tool" markets "$work" 1000 5000
: >"$work/ours" ; : >"$work/wc"
for _ in $(seq "$runs"); do
  "$perf_tool" load "$work/data" >>"$work/ours"
  start=$(now); (cd "$work/data" && wc -l -- *.DAT >/dev/null); elapsed "$start" >>"$work/wc"
done
ours=$(median <"$work/ours"); wc_time=$(median <"$work/wc")
ratio=$(awk -v a="$ours" -v b="$wc_time" 'BEGIN { printf "%.2f", a / b }')
echo "1. load + indicators, 1,000 x 5,000 lines: ${ours} s; wc -l: ${wc_time} s; ratio ${ratio} (target <= 1.3): $(verdict "$ratio" 1.3 le)"

# 2. Correlation against pandas on the same day values.
ours=$("$perf_tool" correlate 2000 "$runs" "$work/matrix.csv")
pandas=$("$python" "$here/bench/pandas_corr.py" "$work/matrix.csv" "$runs")
ratio=$(awk -v a="$ours" -v b="$pandas" 'BEGIN { printf "%.2f", a / b }')
echo "2. correlation, 2,000 markets (1,999,000 pairs): ${ours} s; pandas corr(): ${pandas} s; ratio ${ratio} (target <= 0.5): $(verdict "$ratio" 0.5 le)"

# 3. The whole road on two cores.
mapfile -t files <"$work/files.txt"
: >"$work/road"
for _ in $(seq "$runs"); do
  start=$(now)
  status=0
  taskset -c 0,1 "$cli" analyze --data "$work/data" --nets "$work/nets" --out "$work/out" -- "${files[@]}" >/dev/null 2>"$work/road.err" || status=$?
  elapsed "$start" >>"$work/road"
  [ "$status" -eq 0 ] || { echo "orvant-cli analyze failed ($status):" >&2; head "$work/road.err" >&2; exit 1; }
done
road=$(median <"$work/road")
echo "3. orvant-cli analyze, 1,000 x 5,000 lines, 2 cores: ${road} s (target < 2 s): $(verdict "$road" 2 lt)"

# 4. Peak resident size per pair.
read -r peak pairs < <("$perf_tool" rss 2000)
per_pair=$(awk -v a="$peak" -v b="$pairs" 'BEGIN { printf "%.1f", a / b }')
echo "4. peak resident size, correlating 2,000 markets: ${peak} bytes for ${pairs} pairs, ${per_pair} bytes per pair (target <= 64): $(verdict "$per_pair" 64 le)"
