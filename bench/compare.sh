#!/usr/bin/env bash
# Builds the Release tools and measures, side by side on the same generated files and bound to
# the same cores:
#   1. loading + indicators of 1,000 markets x 5,000 lines against `wc -l` over the files
#   2. correlating 2,000 markets of 60 rows against pandas DataFrame.corr() on their aligned
#      34-day matrix
#   3. the whole `orvant-cli analyze` road for 1,000 markets x 5,000 lines
#   4. the peak resident size of correlating 2,000 markets, per pair
#   5. correlating 10,000 markets: the time, the time per pair against that of 2,000 markets,
#      and the peak resident size per pair
# CORES=a,b chooses the cores (default: the machine's last two); the script binds itself to
# them, so that ours and what it is compared with run on those cores alone. Each time is the
# median of RUNS runs (default 7). BUILD_DIR defaults to build/perf.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build/perf}
runs=${RUNS:-7}
machine_cores=$(nproc --all)
cores=${CORES:-$((machine_cores - 2)),$((machine_cores - 1))}

if [ -z "${ORVANT_COMPARE_BOUND:-}" ]; then
  source "$here/scripts/deps.sh"
  orvant_need_packages "${ORVANT_BUILD_PACKAGES[@]}" python3-pandas
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANT_BUILD_BENCH=ON -DORVANT_BUILD_GUI=OFF \
    >/dev/null
  cmake --build "$build" -j "$(nproc)" --target orvant-perf orvant-cli >/dev/null
  # Everything from here on, ours and the others, runs on the chosen cores only.
  export ORVANT_COMPARE_BOUND=1 CORES="$cores"
  exec taskset -c "$cores" "$0" "$@"
fi

perf_tool=$build/bench/orvant-perf
cli=$build/app/orvant-cli
# The Debian package installs pandas for /usr/bin/python3; PYTHON may name another one.
python=""
for candidate in ${PYTHON:-} /usr/bin/python3 python3; do
  if "$candidate" -c 'import pandas' 2>/dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || { echo "compare.sh: no python3 with pandas (apt-get install python3-pandas)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/orvant-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.6f\n", b - a }'; }
verdict() { awk -v v="$1" -v t="$2" -v op="$3" 'BEGIN { ok = (op == "le") ? v <= t : v < t; print ok ? "met" : "not met" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "machine: $machine_cores cores ($(uname -m)); cores used: $cores ($(nproc) usable); runs per figure: $runs;" \
  "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

# 1. Loading + indicators against wc -l, alternating so that both see the same cache.
"$perf_tool" markets "$work" 1000 5000
: >"$work/ours"
: >"$work/wc"
for _ in $(seq "$runs"); do
  "$perf_tool" load "$work/data" >>"$work/ours"
  start=$(now)
  (cd "$work/data" && wc -l -- *.DAT >/dev/null)
  elapsed "$start" >>"$work/wc"
done
ours=$(median <"$work/ours")
wc_time=$(median <"$work/wc")
r=$(ratio "$ours" "$wc_time")
echo "1. load + indicators, 1,000 x 5,000 lines: ${ours} s; wc -l: ${wc_time} s; ratio $r (target <= 1.1): $(verdict "$r" 1.1 le)"

# 2. Correlation against pandas on the same day values.
ours2000=$("$perf_tool" correlate 2000 "$runs" "$work/matrix.csv")
pandas=$("$python" "$here/bench/pandas_corr.py" "$work/matrix.csv" "$runs")
r=$(ratio "$ours2000" "$pandas")
echo "2. correlation, 2,000 markets (1,999,000 pairs): ${ours2000} s; pandas corr(): ${pandas} s; ratio $r" \
  "(target <= 0.25): $(verdict "$r" 0.25 le)"

# 3. The whole road.
mapfile -t files <"$work/files.txt"
: >"$work/road"
for _ in $(seq "$runs"); do
  start=$(now)
  status=0
  "$cli" analyze --data "$work/data" --nets "$work/nets" --out "$work/out" -- "${files[@]}" >/dev/null \
    2>"$work/road.err" || status=$?
  elapsed "$start" >>"$work/road"
  [ "$status" -eq 0 ] || { echo "orvant-cli analyze failed ($status):" >&2; head "$work/road.err" >&2; exit 1; }
done
road=$(median <"$work/road")
echo "3. orvant-cli analyze, 1,000 x 5,000 lines: ${road} s (target < 1.0 s): $(verdict "$road" 1.0 lt)"

# 4. Peak resident size per pair.
read -r peak pairs < <("$perf_tool" rss 2000)
per_pair=$(awk -v a="$peak" -v b="$pairs" 'BEGIN { printf "%.1f", a / b }')
echo "4. peak resident size, correlating 2,000 markets: ${peak} bytes for ${pairs} pairs, ${per_pair} bytes per pair" \
  "(target <= 64): $(verdict "$per_pair" 64 le)"

# 5. 10,000 markets: the time per pair against 2,000 markets, and the memory per pair.
ours10000=$("$perf_tool" correlate 10000 "$runs")
per_pair_time=$(awk -v a="$ours10000" -v b="$ours2000" 'BEGIN { printf "%.2f", (a / 49995000) / (b / 1999000) }')
read -r peak pairs < <("$perf_tool" rss 10000)
per_pair=$(awk -v a="$peak" -v b="$pairs" 'BEGIN { printf "%.1f", a / b }')
echo "5. correlation, 10,000 markets (49,995,000 pairs): ${ours10000} s; time per pair $per_pair_time x that of" \
  "2,000 markets (target <= 1.2): $(verdict "$per_pair_time" 1.2 le); peak resident size ${peak} bytes," \
  "${per_pair} bytes per pair (target <= 56): $(verdict "$per_pair" 56 le)"
