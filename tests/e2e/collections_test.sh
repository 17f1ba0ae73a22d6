# The directory index page, the file selection dialog and bookmarks on a real terminal, with
# the program copied into a directory of its own so that its bookmark file lands there.
source "$(dirname "$0")/lib.sh" "$@"

mkdir "$WORK/bin" "$WORK/docs" "$WORK/other"
cp "$HXV" "$WORK/bin/hxv"
cp "$(dirname "$HXV")/hxv.ini" "$(dirname "$HXV")/hxv.htm" "$WORK/bin/"
cp "$SOURCE_DIR"/tests/fixtures/collections/*.htm* "$WORK/docs/"
cp "$SOURCE_DIR"/tests/fixtures/collections/zebra.htm "$WORK/other/stripes.htm"
HXV="$WORK/bin/hxv"

# No arguments and no INDEX document: the index page lists the documents by title.
start "$WORK/docs"
wait_for "3 documents listed."
screen_text | grep -qF "1 A long story" || fail "first entry missing"
screen_text | grep -qF "2 Apple pie" || fail "second entry missing"
screen_text | grep -qF "3 Zebra notes" || fail "third entry missing"
screen_text | grep -qF "apple.html" || fail "detail line missing"

# Following an entry opens the document; Left comes back.
until screen_text | grep -qF "Link to another document"; do keys Tab; done
keys Tab
keys Enter
wait_for "APPLE.HTML"
wait_for "Bake the apple pie slowly."
keys Left
wait_for "3 documents listed."

# Del on the entry asks first, naming it as the page links it (LINK_CASE=KEEP), and then
# deletes the document itself.
keys DC
wait_for "apple.html (Yes/No)?"
keys y
for _ in $(seq 50); do [ -e "$WORK/docs/apple.html" ] || break; sleep 0.1; done
[ ! -e "$WORK/docs/apple.html" ] || fail "Del did not delete apple.html"

# F5 opens the dialog on the page's directory; F5 again names another directory, where the
# one document is chosen and shown.
keys F5
wait_for "Esc Leave"
keys F5
wait_for "Directory:"
keys "C:$WORK/other" Enter
wait_for "stripes.htm"
keys Enter
wait_for "STRIPES.HTM"
wait_for "Stripes on every zebra."
keys Escape
wait_for "[exit 0]"
stop

# With bookmarks on, a document left on page 3 opens on page 3 the next time.
start "$WORK/docs" -BOOKMARK+ long.htm
wait_for "LONG.HTM"
wait_for " 1/"
keys PageDown PageDown
wait_for " 3/"
keys Escape
wait_for "[exit 0]"
stop
grep -qF "PAGE = 3" "$WORK/bin/HXV.PAG" || fail "bookmark file: $(cat "$WORK/bin/HXV.PAG")"
start "$WORK/docs" -BOOKMARK+ long.htm
wait_for " 3/"
keys Escape
wait_for "[exit 0]"
echo PASS
