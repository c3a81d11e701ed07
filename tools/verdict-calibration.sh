#!/bin/bash
# The long checks of the verdict test, run as a user runs it (orvant-cli train, then orvant-cli
# backtest with its defaults) on universes of simulated markets that bench/CalibrationTool.cpp
# writes:
#   calibration  N universes of 20 markets x 2500 days, half with independent moves, half with
#                clustered volatility, none with any skill: the share of universes in which any
#                claim is found skilful (not borderline), with its 95% binomial interval
#   power        N universes whose General Trend Up days are followed by a drift: the share in
#                which General Trend: Up is found skilful over all markets
#   stability    the real markets of data/markets under the bootstrap seeds 1 to 10: the finding
#                of each claim per seed
# usage: tools/verdict-calibration.sh BUILD_DIR WORK_DIR calibration|power|stability [N] [JOBS]
# BACKTEST_OPTIONS, when set, is added to each backtest (for example "--resamples 2000").
# BUILD_DIR holds app/orvant-cli and bench/orvant-calibrate (a Release build with
# -DORVANT_BUILD_BENCH=ON). Each universe's result is a line of WORK_DIR/KIND.results, so an
# interrupted run goes on where it stopped.
set -eu
build=$(cd "$1" && pwd)
work=$2
check=$3
count=${4:-200}
jobs=${5:-4}
cli=$build/app/orvant-cli
make=$build/bench/orvant-calibrate
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$work"
work=$(cd "$work" && pwd)

# One universe: its markets, their networks, the run's JSON, then one line of results:
# SEED KIND SKILFUL_ANYWHERE POOLED_TREND_UP_FINDING FAMILY_SIZE BLOCK
one_universe() {
  seed=$1 kind=$2
  dir=$work/u-$kind-$seed
  rm -rf "$dir"
  "$make" universe "$dir/data" "$seed" "$kind" 20 2500
  files=$(cd "$dir/data" && ls)
  (cd "$dir" && "$cli" train --data data --nets nets $files > train.log 2>&1 &&
    "$cli" backtest --data data --nets nets --json run.json ${BACKTEST_OPTIONS:-} $files > table.txt 2> errors.txt)
  python3 - "$dir/run.json" "$seed" "$kind" <<'PY'
import json, sys
run = json.load(open(sys.argv[1]))
# Every horizon's rows: the first horizon's summaries, and those of "other_horizons".
scopes = run["markets"] + [run]
rows = [r for s in scopes for r in s["summary"]]
rows += [r for s in scopes for h in s.get("other_horizons", []) for r in h["summary"]]
skilful = any(r.get("skilful") for r in rows)
up = [r for r in run["summary"] if r["verdict"] == "General Trend: Up"][0]
label = "skilful" if up.get("skilful") else "borderline" if up.get("borderline") else "not"
print(sys.argv[2], sys.argv[3], int(skilful), label, run["family"]["size"], run["family"]["block"])
PY
  rm -rf "$dir"
}

binomial() {  # successes trials: the share and its 95% Clopper-Pearson interval
  python3 - "$1" "$2" <<'PY'
import sys, math
k, n = int(sys.argv[1]), int(sys.argv[2])
def cdf(k, n, p):  # P(X <= k)
    return sum(math.comb(n, i) * p**i * (1 - p)**(n - i) for i in range(k + 1))
def solve(f, lo=0.0, hi=1.0):
    for _ in range(100):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if f(mid) else (lo, mid)
    return (lo + hi) / 2
low = 0.0 if k == 0 else solve(lambda p: 1 - cdf(k - 1, n, p) < 0.025)
high = 1.0 if k == n else solve(lambda p: cdf(k, n, p) > 0.025)
print(f"{k} of {n} = {100*k/n:.1f}% (95% interval {100*low:.1f}% to {100*high:.1f}%)")
PY
}

universes() {  # KIND... : the universes still to run, one "seed kind" a line
  results=$1; shift
  touch "$results"
  seed=1
  while [ "$seed" -le "$count" ]; do
    kind=$1
    [ $# -gt 1 ] && [ $((seed % 2)) -eq 0 ] && kind=$2
    grep -q "^$seed $kind " "$results" || echo "$seed $kind"
    seed=$((seed + 1))
  done
}

case $check in
  calibration | power)
    results=$work/$check.results
    if [ "$check" = calibration ]; then set -- independent clustered; else set -- power; fi
    universes "$results" "$@" | while read -r seed kind; do echo "$seed $kind"; done > "$work/$check.todo"
    while read -r seed kind; do
      while [ "$(jobs -p | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
      (one_universe "$seed" "$kind" >> "$results") &
    done < "$work/$check.todo"
    wait
    total=$(wc -l < "$results")
    if [ "$check" = calibration ]; then
      echo "calibration: universes with any claim found skilful (not borderline):"
      binomial "$(awk '$3 == 1' "$results" | wc -l)" "$total"
      for kind in independent clustered; do
        n=$(awk -v k=$kind '$2 == k' "$results" | wc -l)
        echo "  $kind: $(binomial "$(awk -v k=$kind '$2 == k && $3 == 1' "$results" | wc -l)" "$n")"
      done
    else
      echo "power: universes where General Trend: Up is found skilful over all markets:"
      binomial "$(awk '$4 == "skilful"' "$results" | wc -l)" "$total"
      echo "  borderline in $(awk '$4 == "borderline"' "$results" | wc -l)"
    fi
    awk '{ size += $5; block += $6 } END { printf "mean family size %.1f, mean block %.1f days\n", size / NR, block / NR }' "$results"
    ;;
  stability)
    nets=$work/realnets
    rm -rf "$nets"
    "$cli" train --data "$here/data/markets" --nets "$nets" CRUDE.DAT DJIA.DAT SILVER.DAT USDJPY.DAT > /dev/null
    for seed in 1 2 3 4 5 6 7 8 9 10; do
      "$cli" backtest --data "$here/data/markets" --nets "$nets" --seed "$seed" --json "$work/seed$seed.json" \
        CRUDE.DAT DJIA.DAT SILVER.DAT USDJPY.DAT > /dev/null
      python3 - "$work/seed$seed.json" "$seed" <<'PY'
import json, sys
run = json.load(open(sys.argv[1]))
for m in run["markets"]:
    for r in m["summary"]:
        if r.get("tested") and (r["adjusted_p"] < 0.2 or r.get("skilful") or r.get("borderline")):
            label = "skilful" if r["skilful"] else "borderline" if r["borderline"] else "no skill shown"
            print(f"seed {sys.argv[2]}: {m['name']} {r['verdict']}: {label}, adjusted p {r['adjusted_p']:.4f} "
                  f"[{r['adjusted_p_low']:.4f}, {r['adjusted_p_high']:.4f}]")
PY
    done
    ;;
  *)
    echo "usage: $0 BUILD_DIR WORK_DIR calibration|power|stability [N] [JOBS]" >&2
    exit 2
    ;;
esac
