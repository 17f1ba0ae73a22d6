# The terminal around the 80 x 25 screen: larger and smaller windows, resizing while the viewer
# waits for a key, and the terminal given back on every way out, crash signals among them.
source "$(dirname "$0")/lib.sh" "$@"

cp "$SOURCE_DIR/tests/fixtures/e2e/guide.htm" "$WORK/"
# The 80 x 25 screen, which does not fill the terminal: FIT_TERMINAL off over the shipped
# configuration.
mkdir -p "$WORK/.config/hxv"
printf '[HXV-SETUP]\r\nFIT_TERMINAL=OFF\r\n' > "$WORK/.config/hxv/hxv.ini"

# start_sized COLUMNS ROWS DIR ARGS...: like start, in a window of that size; after hxv ends,
# the shell prints [exit N] and the line mode of the terminal (icanon or -icanon, echo or -echo).
# Each session gets its own server: a new one on the socket of a server still shutting down
# fails now and then.
BASE_SOCKET=$SOCKET
SESSIONS=0
start_sized() {
  local columns=$1 rows=$2 dir=$3; shift 3
  SESSIONS=$((SESSIONS + 1))
  SOCKET="$BASE_SOCKET-$SESSIONS"
  local args="" after
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  after="echo \"[exit \$?]\"; stty -a | grep -oE -- '(^| )-?(icanon|echo)( |\$)' | tr -d ' ' | tr '\n' ' '"
  tmux -L "$SOCKET" -f /dev/null new-session -d -x "$columns" -y "$rows" -c "$dir" \
    "ulimit -c 0; $(printf '%q' "$HXV")$args; $after; sleep 600"
}
resize() { tmux -L "$SOCKET" resize-window -x "$1" -y "$2"; }
pane() { tmux -L "$SOCKET" display -p -t 0 "$1"; }
stop() { tmux -L "$SOCKET" kill-server; }
line() { screen_text | sed -n "$1p"; }
longest() { screen_text | awk '{ if (length($0) > n) n = length($0) } END { print n + 0 }'; }
hxv_pid() { ps -o pid= --ppid "$(pane '#{pane_pid}')" | tr -d ' '; }

# A larger window: the screen sits at the top left, nothing beyond column 80 or row 25.
start_sized 100 30 "$WORK" guide.htm
wait_for "F1 Help"
large=$(screen_text)
line 1 | grep -q '^GUIDE.HTM' || fail "header not on the first line"
line 25 | grep -q '^F1 Help' || fail "key help not on line 25"
[ "$(longest)" -le 80 ] || fail "text beyond column 80"
[ -z "$(screen_text | sed -n '26,$p' | tr -d ' \n')" ] || fail "text below line 25"

# Resizing while the viewer waits for a key redraws the same screen.
resize 80 25
sleep 0.5
[ "$(screen_text | sed -n 1,25p)" = "$(echo "$large" | sed -n 1,25p)" ] \
  || fail "80 x 25 differs from the larger window"

# Too small in either direction: one line asking for more room, the rest blank; keys wait.
for size in "60 25" "80 24" "79 40"; do
  set -- $size
  resize "$1" "$2"
  wait_for "Please enlarge the window to 80 x 25, it is $1 x $2."
  [ "$(screen_text | grep -c .)" -eq 1 ] || fail "more than the request at $1 x $2"
done
keys PageDown
resize 20 3
# tmux first shows the old request wrapped to the new width; wait for the program's own line.
for ((i = 0; i < 200; i++)); do
  [ "$(line 1 | sed "s/ *$//")" = "Please enlarge the" ] && [ "$(screen_text | grep -c .)" -eq 1 ] && break
  sleep 0.1
done
[ "$(line 1 | sed "s/ *$//")" = "Please enlarge the" ] || fail "request not cut to 19 columns: $(line 1)"
[ "$(screen_text | grep -c .)" -eq 1 ] || fail "more than one line at 20 x 3"

# Large enough again: the whole screen comes back, the key typed meanwhile had no effect.
resize 90 28
wait_for "F1 Help"
[ "$(screen_text | sed -n 1,25p)" = "$(echo "$large" | sed -n 1,25p)" ] \
  || fail "screen not redrawn in full"
[ "$(longest)" -le 80 ] || fail "text beyond column 80 after enlarging"
keys PageDown
wait_for " 2/"
keys Escape
wait_for "[exit 0]"
[ "$(pane '#{alternate_on}')" = 0 ] || fail "alternate screen still on after Esc"
stop

# Starting in a small window shows only the request, then the page once there is room.
start_sized 70 20 "$WORK" guide.htm
wait_for "Please enlarge the window to 80 x 25, it is 70 x 20."
resize 80 25
wait_for "F1 Help"
line 1 | grep -q '^GUIDE.HTM' || fail "header missing after enlarging at start"
# A crash now leaves the shell's screen as it was, with none of the viewer's text on it.
kill -ABRT "$(hxv_pid)"
wait_for "[exit 134]"
screen_text | grep -qF "Guide" && fail "viewer text left on the shell's screen"
stop

# Every way out gives the terminal back: main screen, cursor shown, line mode with echo.
# A crash signal still ends the program by that signal (exit status 128 + its number).
restored() {
  [ "$(pane '#{alternate_on}')" = 0 ] || fail "$1: alternate screen still on"
  [ "$(pane '#{cursor_flag}')" = 1 ] || fail "$1: cursor hidden"
  screen_text | grep -qE '(^| )icanon echo( |$)' || fail "$1: line mode not restored"
}
cases=(
  "ABRT 134" "SEGV 139" "BUS 135" "FPE 136" "ILL 132"
  "TERM 0" "HUP 0"
)
for entry in "${cases[@]}"; do
  set -- $entry
  start_sized 80 25 "$WORK" guide.htm
  wait_for "F1 Help"
  kill -"$1" "$(hxv_pid)"
  wait_for "[exit $2]"
  restored "SIG$1"
  stop
done

# Ctrl-C ends the program with the terminal given back.
start_sized 80 25 "$WORK" guide.htm
wait_for "F1 Help"
keys C-c
wait_for "[exit "
restored "Ctrl-C"
stop

# A fatal stop inside the viewer: terminal restored, banner and message kept, exit code 1.
mkdir "$WORK/fatal"
cp "$WORK/guide.htm" "$WORK/fatal/"
grep -a -v -x 'MSG_ID=SR1' "$(dirname "$HXV")/hxv.ini" > "$WORK/fatal/HXV.INI"
start_sized 80 25 "$WORK/fatal" guide.htm
wait_for "[exit 1]"
restored "fatal stop"
screen_text | grep -qF "Message not found: SR" || fail "fatal text missing"
stop

# The terminal's own title is shown again after the viewer's.
SESSIONS=$((SESSIONS + 1))
SOCKET="$BASE_SOCKET-$SESSIONS"
tmux -L "$SOCKET" -f /dev/null new-session -d -x 80 -y 25 -c "$WORK" \
  "printf '\\033]2;shell title\\033\\\\'; $(printf '%q' "$HXV") guide.htm; echo \"[exit \$?]\"; sleep 600"
wait_for "F1 Help"
[ "$(pane '#{pane_title}')" = "HTML/XML viewer" ] || fail "viewer title not shown: $(pane '#{pane_title}')"
keys Escape
wait_for "[exit 0]"
[ "$(pane '#{pane_title}')" = "shell title" ] || fail "title not given back: $(pane '#{pane_title}')"
stop
echo PASS
