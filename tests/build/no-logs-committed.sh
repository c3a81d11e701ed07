#!/usr/bin/env bash
# no-logs-committed.sh SOURCE_DIR: fails when the repository holds a log file (*.log): logs are
# what a run leaves behind, never sources. Exits 77 (a skip) outside a git checkout.
set -euo pipefail
cd "$1"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "not a git checkout"; exit 77; }
logs=$(git ls-files -- '*.log')
[ -z "$logs" ] || { echo "log files in the repository: $logs" >&2; exit 1; }
git check-ignore -q build-run.log || { echo ".gitignore does not ignore *.log" >&2; exit 1; }
