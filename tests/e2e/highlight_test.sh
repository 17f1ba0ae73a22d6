# What the terminal shows of the selection: the selected link and the search hit in reverse
# video with the cursor on them, the terminal's own background, NO_COLOR, the ways out of
# the request for a larger window, and the mouse.
source "$(dirname "$0")/lib.sh" "$@"

cat > "$WORK/links.htm" <<'EOF'
<html><head><title>Links</title></head><body>
<p>Plain text then <a href="first.htm">the first link</a> and more.</p>
<p>A <a href="second.htm">second link that is long enough to wrap over the end of the line
onto the next row of the screen</a> done.</p>
<p>The needle is here.</p>
</body></html>
EOF

# start_env ENV COLUMNS ROWS ARGS...: hxv in $WORK with one more environment variable (or "-").
start_env() {
  local env=$1 columns=$2 rows=$3; shift 3
  local args="" set=()
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  [ "$env" != - ] && set=(-e "$env")
  tmux -L "$SOCKET" -f /dev/null new-session -d "${set[@]}" -x "$columns" -y "$rows" -c "$WORK" \
    "$(printf '%q' "$HXV")$args; echo \"[exit \$?]\"; sleep 600"
}
escaped() { tmux -L "$SOCKET" capture-pane -p -e -t 0; }
cursor() { tmux -L "$SOCKET" display -p -t 0 '#{cursor_x},#{cursor_y}'; }
# reversed ROW: the text that row shows in reverse video (the capture starts reverse video
# once, however many rows it spans).
reversed() {
  escaped | sed 's/\x1b\[7m/\x01/g; s/\x1b\[0m/\x02/g; s/\x1b\[[0-9;]*m//g' |
    awk -v row="$1" '{ out = ""; for (i = 1; i <= length($0); i++) { c = substr($0, i, 1);
      if (c == "\001") on = 1; else if (c == "\002") on = 0; else if (on) out = out c }
      if (NR == row) print out }'
}

start_env - 80 25 links.htm
wait_for "F1 Help"
[ "$(reversed 3)" = "the first link" ] || fail "first link not reversed: $(reversed 3)"
[ "$(cursor)" = "16,2" ] || fail "cursor not on the link's first character: $(cursor)"
# Normal text in the terminal's default colours, coloured text on its default background.
escaped | grep -q '40m' && fail "black background forced: $(escaped | grep -m1 '40m' | cat -v)"
keys Tab
[ "$(reversed 3)" = "" ] || fail "first link still reversed after Tab"
[ "$(reversed 5)" = "second link that is long enough to wrap over the end of the line onto" ] \
  || fail "second link, first row: $(reversed 5)"
[ "$(reversed 6)" = "the next row of the screen" ] || fail "second link, second row: $(reversed 6)"
[ "$(cursor)" = "2,4" ] || fail "cursor not on the second link: $(cursor)"
keys F2
wait_for "Search for:"
tmux -L "$SOCKET" send-keys -t 0 -l needle
keys Enter
wait_for "needle is here"
[ "$(reversed 8)" = "needle" ] || fail "search hit not reversed: $(reversed 8)"
[ "$(cursor)" = "4,7" ] || fail "cursor not on the hit: $(cursor)"
keys Escape
wait_for "[exit 0]"
stop

# NO_COLOR: no colours at all, the selection still shown.
start_env NO_COLOR=1 80 25 links.htm
wait_for "F1 Help"
escaped | grep -qE '\[(3|9)[0-7]m' && fail "a colour with NO_COLOR: $(escaped | cat -v | grep -m1 -E '\[(3|9)[0-7]m')"
[ "$(reversed 3)" = "the" ] || fail "uncoloured link not marked by its first word: $(reversed 3)"
keys Escape
wait_for "[exit 0]"
stop

# Esc, q and Ctrl-C end the program from the request for a larger window, which the 80 x 25
# screen makes (FIT_TERMINAL off, over the shipped configuration).
mkdir -p "$WORK/.config/hxv"
printf '[HXV-SETUP]\r\nFIT_TERMINAL=OFF\r\n' > "$WORK/.config/hxv/hxv.ini"
for entry in "Escape 0" "q 0" "C-c"; do
  set -- $entry
  start_env - 70 20 links.htm
  wait_for "Please enlarge the window to 80 x 25, it is 70 x 20."
  keys "$1"
  wait_for "[exit ${2:-}"
  stop
done
rm "$WORK/.config/hxv/hxv.ini"
# MOUSE: tmux hands the wheel and clicks to hxv (rather than to its scroll-back) while it
# runs, and no more after it. The events are sent as an xterm sends them.
{
  echo '<html><head><title>Mouse</title></head><body>'
  echo '<p>Go to <a href="#end">the end</a> or <a href="#mid">the middle</a>.</p>'
  for i in $(seq 40); do echo "<p>Line $i</p>"; done
  echo '<p><a name="mid">Middle</a></p>'
  for i in $(seq 40); do echo "<p>More $i</p>"; done
  echo '<p><a name="end">The end</a></p></body></html>'
} > "$WORK/mouse.htm"
# mouse BUTTON COLUMN ROW: a press (0 first button, 64 wheel up, 65 wheel down); a button
# is let go again (3) as a terminal reports it.
mouse() {
  local place="$(printf '%x' $((32 + $2))) $(printf '%x' $((32 + $3)))"
  tmux -L "$SOCKET" send-keys -t 0 -H 1b 5b 4d "$(printf '%x' $((32 + $1)))" $place
  [ "$1" = 0 ] && tmux -L "$SOCKET" send-keys -t 0 -H 1b 5b 4d 23 $place
  sleep 0.3
}
pages() { screen_text | sed -n 2p | awk '{ print $NF }'; }
start_env - 80 25 mouse.htm
wait_for "F1 Help"
[ "$(tmux -L "$SOCKET" display -p -t 0 '#{mouse_any_flag}')" = 1 ] || fail "mouse not asked for"
mouse 65 1 1
[ "$(pages)" = "2/9" ] || fail "wheel down: $(pages)"
mouse 64 1 1
[ "$(pages)" = "1/9" ] || fail "wheel up: $(pages)"
mouse 0 40 10  # no link there
[ "$(reversed 3)" = "the middle" ] || fail "a click beside the links changed the selection"
mouse 0 8 3
[ "$(reversed 3)" = "the end" ] || fail "click did not select: $(reversed 3)"
[ "$(pages)" = "1/9" ] || fail "the first click followed the link"
mouse 0 8 3
wait_for "The end"
keys q
wait_for "[exit 0]"
[ "$(tmux -L "$SOCKET" display -p -t 0 '#{mouse_any_flag}')" = 0 ] || fail "mouse still asked for"
stop
printf '[HXV-SETUP]\r\nMOUSE=OFF\r\n' > "$WORK/nomouse.ini"
start_env - 80 25 -CONFIG=nomouse.ini mouse.htm
wait_for "F1 Help"
[ "$(tmux -L "$SOCKET" display -p -t 0 '#{mouse_any_flag}')" = 0 ] || fail "mouse asked for with MOUSE=OFF"
keys Escape
wait_for "[exit 0]"
stop
echo PASS
