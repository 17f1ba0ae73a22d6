# The program as a Unix command: its standard streams, exit codes and a piped document.
source "$(dirname "$0")/lib.sh" "$@"

mkdir -p "$WORK/docs/sub"
printf '<p>first</p>' > "$WORK/docs/a.html"
printf '<p>second</p>' > "$WORK/docs/sub/b.html"
export TEMP="$WORK/tmp"
mkdir "$TEMP"

# run ARGS...: hxv in $WORK/docs with standard input from $WORK/in; out, err and code kept.
run() {
  local code=0
  (cd "$WORK/docs" && "$HXV" "$@" <"$WORK/in" >"$WORK/out" 2>"$WORK/err") || code=$?
  echo "$code" >"$WORK/code"
}
: >"$WORK/in"
# expect CODE OUT ERR: the last run's exit code and its whole standard output (a printf
# format) and error.
expect() {
  [ "$(cat "$WORK/code")" = "$1" ] || fail "exit code $(cat "$WORK/code"), not $1"
  # shellcheck disable=SC2059
  printf -- "$2" | cmp -s - "$WORK/out" || fail "standard output: $(od -c "$WORK/out")"
  [ "$(cat "$WORK/err")" = "$3" ] || fail "standard error: $(cat "$WORK/err")"
}

run --version
expect 0 "hxv 1.0\nConfiguration: $(dirname "$HXV")/hxv.ini\n" ""
run -BATCH -OUTPUT=- a.html sub/b.html
expect 0 'first\n\n\f\nsecond\n\n' "Formatting a.html
Formatting b.html
Text written to -"
# A named output keeps its case, lies in the start directory, and the report names its path.
run -BATCH -OUTPUT=Both.txt a.html sub/b.html
[ "$(cat "$WORK/code")" = 0 ] || fail "named output: exit $(cat "$WORK/code")"
[ -f "$WORK/docs/Both.txt" ] || fail "Both.txt not written in the start directory"
grep -qxF "Text written to $WORK/docs/Both.txt" "$WORK/out" || fail "report: $(cat "$WORK/out")"
run -BATCH missing.html
[ "$(cat "$WORK/code")" = 1 ] || fail "missing document: exit $(cat "$WORK/code")"
grep -qxF "hxv: Document not found: missing.html" "$WORK/err" || fail "stderr: $(cat "$WORK/err")"
run -nosuchoption a.html
[ "$(cat "$WORK/code")" = 1 ] || fail "unknown option: exit $(cat "$WORK/code")"
grep -qxF "hxv: Unknown option: NOSUCHOPTION" "$WORK/err" || fail "stderr: $(cat "$WORK/err")"
printf '<p>piped text' >"$WORK/in"
run -BATCH -OUTPUT=- -
expect 0 'piped text\n' "Formatting $(tr a-z A-Z <<<"C:${TEMP//\//\\}")\\\$\$\$INP\$\$.HTM
Text written to -"
[ -z "$(ls -A "$TEMP")" ] || fail "left in the temporary directory: $(ls -A "$TEMP")"

# Compressed documents: read decompressed, and a link to "man.html" finds "man.html.gz".
printf '<p>from the manual</p>' | gzip -c >"$WORK/docs/man.html.gz"
printf '<p><a href="man.html">the manual</a></p>' >"$WORK/docs/links.html"
run -BATCH -OUTPUT=- man.html.gz
expect 0 'from the manual\n\n' "Formatting man.html.gz
Text written to -"
start "$WORK/docs" links.html
wait_for "the manual"
keys Enter
wait_for "from the manual"
screen_text | sed -n 1p | grep -qF "MAN.HTML.GZ" || fail "compressed document not shown"
keys Escape
wait_for "[exit 0]"
stop

# A piped document in the viewer: the keys come from the terminal.
tmux -L "$SOCKET" -f /dev/null new-session -d -x 80 -y 25 -c "$WORK/docs" \
  "printf '<p>hi from a pipe' | $(printf '%q' "$HXV") -; echo \"[exit \$?]\"; sleep 600"
wait_for "hi from a pipe"
keys End
keys Escape
wait_for "[exit 0]"
[ -z "$(ls -A "$TEMP")" ] || fail "left in the temporary directory: $(ls -A "$TEMP")"
stop
echo PASS
