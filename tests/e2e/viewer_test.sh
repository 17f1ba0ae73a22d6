# The viewer on a real terminal: paging, a link to an anchor and back, help, information screen,
# leaving with Esc; then a fatal stop inside the viewer.
source "$(dirname "$0")/lib.sh" "$@"

cp "$SOURCE_DIR/tests/fixtures/e2e/guide.htm" "$WORK/"
start "$WORK" guide.htm
wait_for "GUIDE.HTM"
wait_for "Jump to the"
first=$(screen_text | sed -n 2p)
echo "$first" | grep -qE ' 1/[0-9]+ *$' || fail "not on page 1: $first"
pages=$(echo "$first" | sed -E 's#.* 1/([0-9]+) *$#\1#')
[ "$pages" -ge 2 ] || fail "expected more than one page, got $pages"

keys PageDown
wait_for " 2/$pages"
keys Home
wait_for " 1/$pages"

# The first link is the table of contents' entry; the second goes to the anchor. Enter follows
# it, Left comes back to page 1.
keys Tab Tab Enter
wait_for "The closing paragraph of the guide."
keys Left
wait_for "Jump to the"
screen_text | sed -n 2p | grep -qE " 1/$pages *\$" || fail "Left did not return to page 1"

# Help and the information screen; any key but PgDn leaves them.
keys F1
wait_for "Keys of the viewer"
keys Enter
wait_for "Jump to the"
keys S-F1
sleep 0.5
screen_text | grep -qF "Jump to the" && fail "information screen not shown"
keys Enter
wait_for "Jump to the"

keys Escape
wait_for "[exit 0]"
# A viewer left normally clears the screen: only the shell's line is left.
[ "$(screen_text | grep -c .)" -eq 1 ] || fail "screen not cleared after leaving"
stop

# A cache file that can no longer be opened ends the program at once with exit code 4, without a
# message and without leaving the page on the terminal.
mkdir "$WORK/gone" "$WORK/gone/temp"
cp "$WORK/guide.htm" "$WORK/gone/"
tmux -L "$SOCKET" -f /dev/null new-session -d -x 80 -y 25 -c "$WORK/gone" \
  "env TEMP=$(printf '%q' "$WORK/gone/temp") $(printf '%q' "$HXV") guide.htm; echo \"[exit \$?]\"; sleep 600"
wait_for "Jump to the"
rm -f "$WORK"/gone/temp/*.THM
# F5 closes the cache file before the dialog; the next page must open it again.
keys F5
wait_for "Esc Leave"
keys Escape PageDown
wait_for "[exit 4]"
[ "$(screen_text | grep -c .)" -eq 1 ] || fail "the page was left on the terminal after exit code 4"
stop

# A fatal stop inside the viewer: the configuration lacks the message that describes the first
# link, which the viewer shows as soon as the page is up.
mkdir "$WORK/fatal"
cp "$WORK/guide.htm" "$WORK/fatal/"
grep -a -v -x 'MSG_ID=SR1' "$(dirname "$HXV")/hxv.ini" > "$WORK/fatal/HXV.INI"
start "$WORK/fatal" guide.htm
wait_for "[exit 1]"
screen_text | grep -qF "HTML/XML viewer" || fail "banner missing after fatal stop"
screen_text | grep -qF "Message not found: SR" || fail "fatal text missing"
echo PASS
