# The viewer on a real terminal with the shipped configuration: paging, link steps, an anchor
# and back, help pages and the information screen, Esc; then a document far larger than the
# string store's memory pages to its last line, and back to its first.
source "$(dirname "$0")/lib.sh" "$@"

mkdir "$WORK/tour"
cp "$SOURCE_DIR/tests/fixtures/viewer/tour.htm" "$SOURCE_DIR/tests/fixtures/viewer/second.htm" \
  "$WORK/tour/"
start "$WORK/tour" tour.htm
wait_for "Start here. Go to the part"
screen_text | sed -n 1p | grep -qF "TOUR.HTM" || fail "file name missing from line 1"
wait_for "Link to a place in this document"
keys PageDown
wait_for "Paragraph 17"
screen_text | grep -qF "Start here." && fail "PgDn did not leave page 1"
keys PageUp
wait_for "Start here."
wait_for "Link to another document"  # back on page 1 its last link is selected
keys BTab
wait_for "Link to a place in this document"
keys Enter
wait_for "This is the part."
keys Left
wait_for "Start here."
keys F1
wait_for "Keys of the viewer, page 1 of 2"
keys PageDown
wait_for "Keys of the viewer, page 2 of 2"
keys x
wait_for "Start here."
keys S-F1
wait_for "Viewer levels open"
keys x
wait_for "Start here."
keys Escape
wait_for "[exit 0]"
screen_text | grep -qF "Start here." && fail "the viewer's screen was left on the terminal"
stop

mkdir "$WORK/big"
awk 'BEGIN {
  print "<html><head><title>Big</title></head><body><pre>"
  for (n = 1; n <= 34000; n++)
    printf "Line %6d of preformatted text, as wide as the page allows for this test....\n", n
  print "</pre></body></html>" }' > "$WORK/big/big.htm"
start "$WORK/big" big.htm
wait_for "Line      1 of preformatted text" 60
# Paging on (End is not used: tmux sends it as "\e[4~", which the xterm terminfo that lib.sh
# sets does not know).
tmux -L "$SOCKET" send-keys -t 0 -N 1800 PageDown
wait_for "Line  34000 of preformatted text" 60
tmux -L "$SOCKET" send-keys -t 0 -N 1800 PageUp
wait_for "Line      1 of preformatted text" 60
keys Escape
wait_for "[exit 0]"
screen_text | grep -qF "Max storage used" && fail "the store ran out"
echo PASS
