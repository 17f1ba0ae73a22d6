# Keys from a terminal whose TERM does not match what it sends (an xterm TERM inside tmux) and
# sequences no table knows: none of them may read as Esc and end the viewer.
source "$(dirname "$0")/lib.sh" "$@"

cp "$SOURCE_DIR/tests/fixtures/e2e/guide.htm" "$WORK/"
tmux -L "$SOCKET" -f /dev/null new-session -d -x 80 -y 25 -c "$WORK" \
  "env TERM=xterm-256color $(printf '%q' "$HXV") guide.htm; echo \"[exit \$?]\"; sleep 600"
wait_for "Jump to the"
pages=$(screen_text | sed -n 2p | sed -E 's#.* 1/([0-9]+) *$#\1#')

keys End
wait_for " $pages/$pages"
keys Home
wait_for " 1/$pages"
keys PageDown
wait_for " 2/$pages"

# Unknown sequences (a CSI key, an SS3 key, Alt-x) are dropped: the page stays.
tmux -L "$SOCKET" send-keys -t 0 -l $'\e[99~'
sleep 0.3
tmux -L "$SOCKET" send-keys -t 0 -l $'\eOz'
sleep 0.3
tmux -L "$SOCKET" send-keys -t 0 -l $'\ex'
sleep 0.3
screen_text | sed -n 2p | grep -qE " 2/$pages *\$" || fail "an unknown sequence changed the page"
screen_text | grep -qF "[exit" && fail "an unknown sequence ended the viewer"

# A lone Esc still leaves.
keys Escape
wait_for "[exit 0]"
echo PASS
