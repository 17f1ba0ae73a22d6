# A UTF-8 document on a terminal with a UTF-8 locale: its letters and stand-ins on screen, and
# a search typed in UTF-8 that finds them.
source "$(dirname "$0")/lib.sh" "$@"

printf '<html><head><title>Umlaute</title></head><body>\n<p>Wir k\xc3\xb6nnen warten\xe2\x80\xa6 bis sp\xc3\xa4ter.</p>\n<p>Zweiter Absatz.</p>\n</body></html>\n' \
  > "$WORK/umlaut.htm"

LC_ALL=C.UTF-8 tmux -L "$SOCKET" -f /dev/null new-session -d -x 80 -y 25 -c "$WORK" \
  "env LC_ALL=C.UTF-8 $(printf '%q' "$HXV") umlaut.htm; echo \"[exit \$?]\"; sleep 600"
wait_for "Wir können warten... bis später."

escaped() { tmux -L "$SOCKET" capture-pane -p -e -t 0; }
# The rows' text shown in reverse video, one row a line.
reversed_rows() {
  escaped | sed 's/\x1b\[7m/\x01/g; s/\x1b\[0m/\x02/g; s/\x1b\[[0-9;]*m//g' |
    awk '{ out = ""; for (i = 1; i <= length($0); i++) { c = substr($0, i, 1);
      if (c == "\001") on = 1; else if (c == "\002") on = 0; else if (on) out = out c }
      print out }'
}

keys F2
wait_for "Search for"
tmux -L "$SOCKET" send-keys -t 0 -l "ö"
sleep 0.3
screen_text | grep -q "Search for.*ö" || fail "the typed ö is not in the prompt"
keys Enter
for ((i = 0; i < 50; i++)); do
  reversed_rows | grep -qx "ö" && break
  sleep 0.1
done
reversed_rows | grep -qx "ö" || fail "the search for ö did not find it"
keys Escape
wait_for "[exit 0]"
echo PASS
