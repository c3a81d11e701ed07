#!/usr/bin/env bash
# programs-built-first.sh BUILD_DIR PROGRAM_TARGET... -- TEST_TARGET...
# Fails when building a test target from nothing would not build every program first: such a
# test could run a stale program after a change to the program's sources.
set -euo pipefail
build=$1
shift
programs=()
while [ "$1" != "--" ]; do
  programs+=("$1")
  shift
done
shift
status=0
for target in "$@"; do
  commands=$(ninja -C "$build" -t commands "$target")
  for program in "${programs[@]}"; do
    if ! grep -q -- "-o $program\( \|$\)" <<<"$commands"; then
      echo "$target is not built after $program" >&2
      status=1
    fi
  done
done
exit "$status"
