#!/usr/bin/env bash
# Kills `orvant-cli add-bar` with SIGKILL at random moments of its work on a large market file,
# many times over, and checks after every kill that the market file is exactly the old one or
# exactly the old one with the new bar, and that the temporary files the killed writers leave
# are removed by the next successful write once they are stale. Not part of the test suite: it
# runs for a quarter of an hour and writes some gigabytes.
#
#   tests/reliability/kill-add-bar.sh [ORVANT_CLI] [KILLS] [MEGABYTES]
#
# ORVANT_CLI defaults to build/release/app/orvant-cli, KILLS to 1000, MEGABYTES to 100. The work
# directory is made under $TMPDIR (else /tmp) and removed at the end.
set -euo pipefail

cli=$(realpath "${1:-build/release/app/orvant-cli}")
kills=${2:-1000}
megabytes=${3:-100}
work=$(mktemp -d "${TMPDIR:-/tmp}/orvant-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# The market file: the lines in the form the daily entry writes, so that a bar added after the
# last one leaves every line before it as it was and appends one line.
line() { printf '%s    %s    %s    %s    %s\r\n' "$1" 12.500000 13.000000 12.000000 12.750000; }
bytes=$((megabytes * 1024 * 1024))
row=$(line 900101)
# The head lines repeat one date; the window ends with days that rise.
awk -v lines="$((bytes / (${#row} + 1) - 2))" -v row="$row" 'BEGIN { for (i = 0; i < lines; i++) print row }' >M.DAT
for day in 0 1; do line "$(date -u -d "1995-01-01 + $day days" +%y%m%d)" >>M.DAT; done
cp M.DAT expected.DAT
echo "market file: $(wc -c <M.DAT) bytes, $(wc -l <M.DAT) lines"

next_day=2
new_bar() { date -u -d "1995-01-01 + $next_day days" +%y%m%d; }
temporaries() { find . -maxdepth 1 -name '.orvant-??????' | wc -l; }

# The time of one whole add, to spread the kills over it.
start=$(date +%s%N)
"$cli" add-bar --data . M.DAT "$(new_bar)" 12.5 13 12 12.75 >/dev/null
took=$((($(date +%s%N) - start) / 1000))
line "$(new_bar)" >>expected.DAT
next_day=$((next_day + 1))
cmp -s M.DAT expected.DAT || { echo "the first add did not give the expected file"; exit 1; }
echo "one add takes $((took / 1000)) ms"

old=0 new=0 removed=0 cleanups=0
began=$(date +%s)
for ((kill = 1; kill <= kills; kill++)); do
  bar=$(new_bar)
  "$cli" add-bar --data . M.DAT "$bar" 12.5 13 12 12.75 >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v max="$took" -v seed="$kill" 'BEGIN { srand(seed); printf "%.6f", rand() * max * 1.1 / 1e6 }')"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  size=$(stat -c %s M.DAT)
  if [ "$size" -eq "$(stat -c %s expected.DAT)" ] && cmp -s M.DAT expected.DAT; then
    old=$((old + 1))
  else
    line "$bar" >>expected.DAT
    if ! cmp -s M.DAT expected.DAT; then
      echo "kill $kill: the market file is neither the old nor the new one"
      exit 1
    fi
    new=$((new + 1))
    next_day=$((next_day + 1))
  fi
  # Stale temporaries: made ten minutes old, the next successful write must remove them all.
  if [ "$(temporaries)" -ge 8 ] || [ "$kill" -eq "$kills" ]; then
    left=$(temporaries)
    find . -maxdepth 1 -name '.orvant-??????' -exec touch -d '11 minutes ago' {} +
    "$cli" add-bar --data . M.DAT "$(new_bar)" 12.5 13 12 12.75 >/dev/null
    line "$(new_bar)" >>expected.DAT
    next_day=$((next_day + 1))
    cmp -s M.DAT expected.DAT || { echo "the write after kill $kill did not give the expected file"; exit 1; }
    if [ "$(temporaries)" -ne 0 ]; then
      echo "after kill $kill: $(temporaries) temporary files left after the next successful write"
      exit 1
    fi
    removed=$((removed + left))
    cleanups=$((cleanups + 1))
  fi
done
echo "$kills kills in $(($(date +%s) - began)) s: $old left the old file, $new the new one;" \
  "$removed temporary files removed by $cleanups successful writes, none left"
