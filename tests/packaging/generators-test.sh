#!/usr/bin/env bash
# The manual page and the completion made from the help texts of a stand-in orvant-cli: text
# that roff would take for its own commands is shown as it is, a command the program adds is in
# both at once, and a help that fails stops the generator, naming the command.
#
#   tests/packaging/generators-test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1 work=$2
rm -rf "$work" && mkdir -p "$work/bin" "$work/data/sub" "$work/nets"
fail() { echo "FAILED: $*" >&2; exit 1; }

# A program of two commands, one of them new, whose help holds what roff reads as its own.
cat >"$work/bin/orvant-cli" <<'PROGRAM'
#!/usr/bin/env bash
[ -n "${BROKEN:-}" ] && [ "$*" = "analyze --help" ] && exit 3
case "$*" in
  --help) printf '%s\n' "usage: orvant-cli COMMAND [OPTIONS]..." "" "The tool for the test." "" \
    "Commands:" "  analyze     run the analysis" "  chart       draw a market's history" \
    "  update      merge new daily bars" "              into market files" "" "Exit status: 0 on success." ;;
  "analyze --help") printf '%s\n' "usage: orvant-cli analyze --data DIR [--json FILE] FILE..." "" \
    ".TH a line that begins with a point" "'a line that begins with a quote" 'a backslash \fB here' \
    "  --data DIR   the data directory" ;;
  "chart --help") printf '%s\n' "usage: orvant-cli chart --data DIR [--style candles|ohlc|line] [--log]" \
    "                        (--png|--svg|--pdf) OUT FILE" "" "Paints." ;;
  "update --help") printf '%s\n' \
    "usage: orvant-cli update --data DIR (--from FOLDER | --url TEMPLATE) [OPTIONS] [--] [MARKET]..." "" \
    "Merges bars." "" "  --from FOLDER       a folder of CSV exports" "  --dry-run           write nothing" \
    "  --timeout SECONDS   the most one request may take" ;;
  *) echo "orvant-cli: unknown command" >&2; exit 2 ;;
esac
PROGRAM
chmod +x "$work/bin/orvant-cli"
cli=$work/bin/orvant-cli

cmake -DCLI="$cli" -DOUTPUT="$work/orvant-cli.1" -DVERSION=9.8.7 -DDATE=2030-01-02 \
  -P "$source_dir/packaging/ManPageFromHelp.cmake"
page=$(MANWIDTH=100 man --warnings -l "$work/orvant-cli.1" 2>"$work/warnings.txt")
[ ! -s "$work/warnings.txt" ] || fail "man warns: $(cat "$work/warnings.txt")"
for line in "orvant-cli - the tool for the test" ".TH a line that begins with a point" \
  "'a line that begins with a quote" 'a backslash \fB here' "usage: orvant-cli update --data DIR" \
  "(--png|--svg|--pdf) OUT FILE" "ORVANT 9.8.7" "2030-01-02"; do
  grep -qF -- "$line" <<<"$page" || fail "the page does not show \"$line\": $page"
done
[ "$(grep -c "^   [a-z]" <<<"$page")" -eq 3 ] || fail "the page has not one section per command: $page"

cmake -DCLI="$cli" -DTEMPLATE="$source_dir/packaging/orvant-cli.bash.in" -DOUTPUT="$work/completion" \
  -P "$source_dir/packaging/CompletionFromHelp.cmake"
touch "$work/data/GOLD.DAT" "$work/data/GRAIN.DAT" "$work/prices.csv"
completions() {
  (
    cd "$work"
    source /usr/share/bash-completion/bash_completion
    source "$work/completion"
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*" COMP_POINT=${#COMP_LINE}
    _orvant_cli
    [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | tr "\n" " "
  )
}
[ -f /usr/share/bash-completion/bash_completion ] || fail "bash-completion is not installed (apt-get install bash-completion)"
while IFS='|' read -r wanted words; do
  read -r -a argv <<<"$words"
  [[ $words == *" " ]] && argv+=("")
  got=$(completions "${argv[@]}")
  [ "$got" = "$wanted" ] || fail "completing '$words' gave '$got', not '$wanted'"
done <<'CASES'
update |orvant-cli up
--data --dry-run --from --help --timeout --url |orvant-cli update --
data |orvant-cli update --from da
|orvant-cli update --timeout 3
|orvant-cli update --url ht
GOLD.DAT GRAIN.DAT |orvant-cli update --data=data G
GOLD.DAT GRAIN.DAT |orvant-cli update --dry-run --data data --from data -- G
|orvant-cli update G
--data --help --log --pdf --png --style --svg |orvant-cli chart --
prices.csv |orvant-cli chart --png pr
GOLD.DAT GRAIN.DAT |orvant-cli chart --data data --style line --svg x.svg G
--help --version analyze chart update |orvant-cli 
CASES

# A data directory named with a blank, as the line quotes it.
mkdir "$work/my data" && touch "$work/my data/SILVER.DAT"
for quoted in "'my data'" '"my data"' 'my\ data' '"my\ data"'; do
  got=$(completions orvant-cli update --data "$quoted" S)
  [ "$got" = "SILVER.DAT " ] || fail "completing 'orvant-cli update --data $quoted S' gave '$got'"
done

# A command whose help fails: no page, no completion, and the command named.
rm -f "$work/orvant-cli.1"
if BROKEN=1 cmake -DCLI="$cli" -DOUTPUT="$work/orvant-cli.1" -DVERSION=1 -DDATE=2030-01-02 \
  -P "$source_dir/packaging/ManPageFromHelp.cmake" 2>"$work/error.txt"; then
  fail "the page was made from a help that failed"
fi
# CMake folds a long message at the width of its paths: the command is looked for with the line
# breaks read as blanks.
tr -s " \n" "  " <"$work/error.txt" | grep -q "analyze --help" || fail "the failure does not name the command: $(cat "$work/error.txt")"
[ ! -e "$work/orvant-cli.1" ] || fail "a page was written from a help that failed"
echo "passed"
