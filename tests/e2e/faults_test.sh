# Runs that share a temporary directory, planted links, killed and signalled runs: each run
# keeps to its own files and leaves none behind.
source "$(dirname "$0")/lib.sh" "$@"

doc() { printf '<HTML><TITLE>%s</TITLE><BODY>' "$1"; for ((i = 0; i < $2; i++)); do printf '<P>%s line %d\n' "$1" "$i"; done; printf '</BODY></HTML>\n'; }

# Twenty viewers on one TEMP each show their own document, while a first one stays open.
shared="$WORK/shared"
mkdir "$shared" "$WORK/docs"
doc ALPHA 400 > "$WORK/docs/a.htm"
for n in $(seq 1 20); do doc "DOC$n" 400 > "$WORK/docs/d$n.htm"; done
TEMP="$shared" start "$WORK/docs" a.htm
wait_for "F1 Help"
# Kept with XD, each run's cache file holds its own document.
pids=()
for n in $(seq 1 20); do
  (cd "$WORK/docs" && printf '\0O\0Q' | TEMP="$shared" "$HXV" -XD "d$n.htm" > /dev/null) &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || fail "a scripted viewer failed"; done
[ "$(ls "$shared" | grep -c '\.THM$')" -eq 21 ] || fail "not 21 cache files: $(ls "$shared")"
for n in $(seq 1 20); do
  [ "$(grep -l "DOC$n line 399" "$shared"/*.THM | wc -l)" -eq 1 ] || fail "DOC$n not in one file"
done
for f in "$shared"/*.THM; do grep -q ALPHA "$f" || rm "$f"; done
keys End
wait_for "ALPHA line 399"
keys Escape
wait_for "[exit 0]"
stop
[ -z "$(ls -A "$shared")" ] || fail "files left in the shared TEMP: $(ls -A "$shared")"

# A link planted where the first cache file would go is not written through.
echo "victim" > "$WORK/victim.txt"
ln -s "$WORK/victim.txt" "$shared/\$\$\$00000.THM"
(cd "$WORK/docs" && printf '\0Q' | TEMP="$shared" "$HXV" -XD a.htm > /dev/null) \
  || fail "run beside a planted link failed"
[ "$(cat "$WORK/victim.txt")" = "victim" ] || fail "written through a planted link"
grep -q "ALPHA line" "$shared/\$\$\$00001.THM" || fail "no cache file of its own beside the link"
rm "$shared/\$\$\$00001.THM"
rm "$shared/\$\$\$00000.THM"

# A batch run killed outright leaves its own text alone, not an older run's behind it.
mkdir "$WORK/batch"
doc OLDTEXT 200000 > "$WORK/batch/old.htm"
mkfifo "$WORK/batch/new.htm"
(cd "$WORK/batch" && "$HXV" -BATCH old.htm > /dev/null) || fail "first batch run failed"
(cd "$WORK/batch" && exec "$HXV" -BATCH new.htm > /dev/null) &
pid=$!
exec 8> "$WORK/batch/new.htm"  # the new document comes while the run goes on
doc NEWTEXT 20000 >&8
for ((i = 0; i < 100; i++)); do
  grep -q NEWTEXT "$WORK/batch/HXV.out" && break
  sleep 0.05
done
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
exec 8>&-
grep -q NEWTEXT "$WORK/batch/HXV.out" || fail "killed batch run wrote nothing"
grep -q OLDTEXT "$WORK/batch/HXV.out" && fail "the old run's text follows the killed run's"

# ms_since START: milliseconds since START (from now_ms).
now_ms() { date +%s%3N; }

# A close signal ends a run at once, through the clean-up: while a viewer formats a pipe that
# never ends, while a batch run converts, while piped text is read as keys. The private
# temporary directory (under TMPDIR) goes with it.
mkdir "$WORK/tmp" "$WORK/fifo"
mkfifo "$WORK/fifo/endless.htm" "$WORK/keys"
exec 7<>"$WORK/keys"  # keys that never come, nor end
check_signalled() {  # name pid signal expected-codes (a|b)
  local name=$1 pid=$2 signal=$3 code=$4 start status=0
  sleep 0.5
  start=$(now_ms)
  kill -"$signal" "$pid"
  wait "$pid" || status=$?
  local took=$(($(now_ms) - start))
  [[ "$status" =~ ^($code)$ ]] || fail "$name: exit code $status, not $code"
  [ "$took" -lt 1500 ] || fail "$name: took $took ms to end"
  [ -z "$(ls -A "$WORK/tmp")" ] || fail "$name: left $(ls -R "$WORK/tmp")"
}
(yes '<P>endless text' > "$WORK/fifo/endless.htm" 2>/dev/null &)
(cd "$WORK/fifo" && TMPDIR="$WORK/tmp" TEMP= exec "$HXV" endless.htm < "$WORK/keys" > /dev/null) &
check_signalled "viewer formatting a pipe" $! TERM 143
(yes '<P>endless text' > "$WORK/fifo/endless.htm" 2>/dev/null &)
(cd "$WORK/fifo" && TMPDIR="$WORK/tmp" TEMP= exec "$HXV" -BATCH endless.htm > /dev/null) &
check_signalled "batch run" $! INT 130
mkfifo "$WORK/typed"
(yes '<P>text read as keys' > "$WORK/typed" 2>/dev/null &)
(cd "$WORK/docs" && TMPDIR="$WORK/tmp" TEMP= exec "$HXV" a.htm < "$WORK/typed" > /dev/null) &
# Some keys start work (a document formatted) that the signal then cuts short.
check_signalled "piped keys" $! TERM "0|143"
exec 7>&-

# A device named as a document is refused at once.
ln -s /dev/zero "$WORK/fifo/zero.htm"
start=$(now_ms)
status=0
(cd "$WORK/fifo" && timeout 10 "$HXV" -BATCH zero.htm > "$WORK/zero.txt" 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "a device as document: exit code $status"
grep -q "Cannot open zero.htm" "$WORK/zero.txt" || fail "a device as document: $(cat "$WORK/zero.txt")"

# Ctrl-C in the viewer: exit code 130, the cache file and the private directory gone.
TMPDIR="$WORK/tmp" TEMP= start "$WORK/docs" a.htm
wait_for "F1 Help"
[ -n "$(ls -A "$WORK/tmp")" ] || fail "no private directory while the viewer runs"
keys C-c
wait_for "[exit 130]"
[ -z "$(ls -A "$WORK/tmp")" ] || fail "Ctrl-C left $(ls -R "$WORK/tmp")"
stop
echo PASS
