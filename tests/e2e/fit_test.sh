# FIT_TERMINAL (shipped on): the screen fills a 120 x 40 window with lines as wide as it, and
# after the window shrinks to 80 x 25 the document is laid out again with the line that
# stood first in the window still shown.
source "$(dirname "$0")/lib.sh" "$@"

# Paragraphs of numbered words, of lengths that wrap differently at every width.
python3 - "$WORK/fit.htm" <<'PY'
import sys
out = ["<html><head><title>Fit</title></head><body>"]
word = 0
for length in [12, 70, 9, 40, 3, 90, 25, 60, 15, 80, 33, 50, 7, 100, 45, 20, 65, 30] * 3:
    words = []
    for _ in range(length):
        word += 1
        words.append("w%d" % word)
    out.append("<p>" + " ".join(words) + "</p>")
out.append("</body></html>")
open(sys.argv[1], "w").write("\n".join(out) + "\n")
PY

line() { screen_text | sed -n "$1p"; }
# shown WORD: the word stands in the text window (rows 3 to 2 above the last) as a word.
shown() {
  local rows
  rows=$(tmux -L "$SOCKET" display -p -t 0 '#{pane_height}')
  screen_text | sed -n "3,$((rows - 2))p" | grep -qE "(^| )$1( |\$)"
}

tmux -L "$SOCKET" -f /dev/null new-session -d -x 120 -y 40 -c "$WORK" \
  "$(printf '%q' "$HXV") fit.htm; echo \"[exit \$?]\"; sleep 600"
wait_for "F1 Help"
line 40 | grep -q '^F1 Help' || fail "key help not on row 40"
line 1 | grep -q '^FIT.HTM' || fail "header not on row 1"
# Formatted for 119 columns: the widest text line uses most of them, none goes past.
widest=$(screen_text | sed -n 3,38p | awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }')
[ "$widest" -gt 108 ] && [ "$widest" -le 119 ] || fail "widest text line is $widest columns"

keys PageDown
wait_for " 2/"
top=$(line 3 | awk '{ print $1 }')
[ -n "$top" ] || fail "no first line on page 2"
pages_before=$(line 2 | awk '{ print $NF }')

tmux -L "$SOCKET" resize-window -x 80 -y 25
for ((i = 0; i < 100; i++)); do
  line 25 | grep -q '^F1 Help' && [ "$(line 2 | awk '{ print $NF }')" != "$pages_before" ] && break
  sleep 0.1
done
line 25 | grep -q '^F1 Help' || fail "key help not on row 25 after the resize"
[ "$(line 2 | awk '{ print $NF }')" != "$pages_before" ] || fail "not laid out again: $pages_before"
shown "$top" || fail "first line of before ($top) not shown after the resize"
[ -z "$(screen_text | awk 'length($0) > 80')" ] || fail "text beyond column 80"

# Back to the larger window: as many pages as at first.
tmux -L "$SOCKET" resize-window -x 120 -y 40
for ((i = 0; i < 100; i++)); do
  line 40 | grep -q '^F1 Help' && break
  sleep 0.1
done
[ "$(line 2 | awk '{ print $NF }' | cut -d/ -f2)" = "$(echo "$pages_before" | cut -d/ -f2)" ] ||
  fail "pages of 120 x 40 differ from before: $(line 2)"
keys Escape
wait_for "[exit 0]"
