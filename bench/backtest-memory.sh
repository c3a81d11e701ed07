#!/bin/sh
# Peak resident memory of `orvant-cli backtest` per market-day, and its days per second, on K
# generated markets of L lines each (orvant-perf markets), bound to the given cores.
#   bench/backtest-memory.sh BUILD_DIR K [L] [CORES] [-- EXTRA BACKTEST OPTIONS...]
# BUILD_DIR holds app/orvant-cli and bench/orvant-perf (a Release build with ORVANT_BUILD_BENCH=ON).
set -eu
build=$1 k=$2 lines=${3:-5000} cores=${4:-2,3}
shift $(($# < 4 ? $# : 4))
[ "${1:-}" = "--" ] && shift
dir=$(mktemp -d /tmp/orvant-backtest-memory.XXXXXX)
trap 'rm -rf "$dir"' EXIT
"$build/bench/orvant-perf" markets "$dir" "$k" "$lines" >/dev/null
files=$(cd "$dir/data" && ls -- *.DAT)
# shellcheck disable=SC2086
taskset -c "$cores" /usr/bin/time -v "$build/app/orvant-cli" backtest --data "$dir/data" --nets "$dir/nets" "$@" \
  -- $files >"$dir/table.txt" 2>"$dir/time.txt" || { cat "$dir/time.txt" >&2; exit 1; }
# The tested days: the first figure of "All K markets: N days" counts those with a horizon;
# each market's title counts every walked day.
days=$(grep -E '^M[0-9]+ \(' "$dir/table.txt" | sed -E 's/^[^:]*: ([0-9]+) days.*/\1/' | awk '{s += $1} END {print s}')
peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$dir/time.txt")
wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$dir/time.txt")
seconds=$(echo "$wall" | awk -F: '{s = 0; for (i = 1; i <= NF; ++i) s = s * 60 + $i; print s}')
market_days=$((k * lines))
echo "markets $k, lines $lines, walked days $days, cores $cores"
echo "peak $peak kB = $(awk -v p="$peak" -v n="$market_days" 'BEGIN {printf "%.1f", p * 1024 / n}') bytes per market-day"
echo "wall $wall s = $(awk -v d="$days" -v s="$seconds" 'BEGIN {printf "%.0f", d / s}') walked days a second, start to end"
