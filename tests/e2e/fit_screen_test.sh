# FIT_TERMINAL=ON: the viewer's screen takes the window's size and follows it; header on rows
# 1-2, message line and key help on the last two rows, the help page in the text window, and
# the request to enlarge only below 40 x 10.
source "$(dirname "$0")/lib.sh" "$@"

mkdir "$WORK/fit"
cp "$SOURCE_DIR/tests/fixtures/e2e/guide.htm" "$WORK/fit/"
{ grep -a -v '^FIT_TERMINAL=' "$(dirname "$HXV")/hxv.ini" | sed -n '1,/^\[HXV-SETUP\]/p'
  printf 'FIT_TERMINAL=ON\n'
  grep -a -v '^FIT_TERMINAL=' "$(dirname "$HXV")/hxv.ini" | sed '1,/^\[HXV-SETUP\]/d'
} > "$WORK/fit/HXV.INI"

start_sized() {
  tmux -L "$SOCKET" -f /dev/null new-session -d -x "$1" -y "$2" -c "$WORK/fit" \
    "$(printf '%q' "$HXV") guide.htm; echo \"[exit \$?]\"; sleep 600"
}
resize() { tmux -L "$SOCKET" resize-window -x "$1" -y "$2"; }
line() { screen_text | sed -n "$1p"; }
longest() { screen_text | awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }'; }
# wait_row ROW PATTERN: until that row matches the extended regular expression.
wait_row() {
  local i
  for ((i = 0; i < 200; i++)); do
    line "$1" | grep -qE -- "$2" && return 0
    sleep 0.1
  done
  fail "row $1 never matched: $2"
}

# check_screen COLUMNS ROWS: the header's version ends in the last column but one, the page
# figure too, the key help is on the last row, nothing lies beyond the screen.
check_screen() {
  local columns=$1 rows=$2
  wait_row "$rows" '^F1 Help'
  line 1 | grep -q '^GUIDE.HTM' || fail "$columns x $rows: header not on row 1"
  [ "$(line 1 | sed 's/ *$//' | awk '{ print length($0) }')" -eq $((columns - 1)) ] \
    || fail "$columns x $rows: version does not end in column $((columns - 1)): $(line 1)"
  line 1 | grep -qE 'Version 1\.0 *$' || fail "$columns x $rows: version missing"
  line 2 | grep -qE ' 1/[0-9]+ *$' || fail "$columns x $rows: page figure missing"
  [ "$(longest)" -le "$columns" ] || fail "$columns x $rows: text beyond the screen"
}

start_sized 132 43
check_screen 132 43
# The title stands in the middle of the header.
[ "$(line 1 | grep -bo 'HTML/XML viewer' | cut -d: -f1)" -eq 58 ] || fail "title not centred in 132"
line 42 | grep -qE '^[A-Z]' || fail "no link message on row 42"

# The help page in the text window, the key help kept.
keys F1
wait_for "Press a key to go on."
line 3 | grep -q '^  Keys of the viewer' || fail "help not from row 3"
line 43 | grep -q '^F1 Help' || fail "key help gone during the help"
keys x
wait_row 3 '^[^ ]'

# The page prompt on the message line.
keys F3
wait_row 42 '^Go to page:'
keys Escape

resize 40 10
check_screen 40 10
[ "$(line 1 | grep -bo 'HTML/XML viewer' | cut -d: -f1)" -eq 12 ] || fail "title not centred in 40"
keys F1
wait_row 8 '^Press a key to go on\.'
line 3 | grep -q '^  Keys of the viewer' || fail "help not from row 3 at 40 x 10"
keys x

resize 120 9
wait_for "Please enlarge the window to 40 x 10, it is 120 x 9."
[ "$(screen_text | grep -c .)" -eq 1 ] || fail "more than the request at 120 x 9"
resize 30 10
wait_row 1 '^Please enlarge the window to$'
[ "$(screen_text | grep -c .)" -eq 1 ] || fail "more than the request at 30 x 10"

resize 80 25
check_screen 80 25
[ -z "$(screen_text | sed -n '26,$p' | tr -d ' \n')" ] || fail "text below row 25"
keys PageDown
wait_for " 2/"
keys Escape
wait_for "[exit 0]"
stop
echo PASS
