#!/usr/bin/env bash
# make-locales.sh DIR: makes the locales tr_TR.UTF-8 and de_DE.UTF-8 in DIR with localedef, for
# the tests that run the programs under them (LOCPATH=DIR). A Turkish locale folds the letter
# case of i and I otherwise than English; a German one writes the decimal point as a comma.
set -euo pipefail
dir=$1
mkdir -p "$dir"
for locale in tr_TR de_DE; do
  [ -d "$dir/$locale.UTF-8" ] && continue
  # localedef may warn about the sources (exit 1) and still write the locale.
  localedef -i "$locale" -f UTF-8 "$dir/$locale.UTF-8" >/dev/null 2>&1 || [ -d "$dir/$locale.UTF-8" ] || {
    echo "make-locales.sh: localedef could not make $locale.UTF-8 (are the locale sources of package locales there?)" >&2
    exit 1
  }
done
