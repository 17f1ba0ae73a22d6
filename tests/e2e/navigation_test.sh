# Links, search and the block on a real terminal: a link to an anchor of another document and
# back, a search that goes on to a later page, and a block written to a file.
source "$(dirname "$0")/lib.sh" "$@"

cp "$SOURCE_DIR"/tests/fixtures/navigation/site/*.htm "$WORK/"
start "$WORK" start.htm
wait_for "START.HTM"
wait_for "later part of the second page"

page_figure() { screen_text | sed -n 2p | sed -E 's#.* ([0-9]+/[0-9]+) *$#\1#'; }

# The first link names an anchor of the other document: one level for the document, one for
# the anchor's page, which is its last. Left twice comes back to the start.
keys Enter
wait_for "The later part is at the end."
screen_text | sed -n 1p | grep -qF "SECOND.HTM" || fail "second document not shown"
figure=$(page_figure)
[ "${figure%/*}" = "${figure#*/}" ] || fail "anchor not on the last page: $figure"
keys Left
wait_for "Top of the second document."
[ "$(page_figure)" = "1/${figure#*/}" ] || fail "the document's own level is not on page 1"
keys Left
wait_for "later part of the second page"
screen_text | sed -n 1p | grep -qF "START.HTM" || fail "Left did not return to the start"

# The second link names the document without an anchor, a key of its own, so it opens on
# page 1; the search finds the word there and, asked again, on a later page.
keys Down
keys Enter
wait_for "Top of the second document."
keys F2
wait_for "Search for"
keys marmalade Enter
wait_for "The second marmalade jar"
first=$(page_figure)
keys F2
wait_for "MARMALADE"
keys Enter
wait_for "The third marmalade jar"
later=$(page_figure)
[ "${later%/*}" -gt "${first%/*}" ] || fail "the search did not go on: $first then $later"

# The cursor stands on the hit: a block of six columns from there is written to a file.
keys /
wait_for "Block from"
for _ in 1 2 3 4 5; do keys 6; done
keys '*'
wait_for "Write to file"
keys block.txt Enter
wait_for "The block has been written."
[ "$(cat "$WORK/block.txt")" = $'marmal\r' ] || fail "block file holds: $(od -c "$WORK/block.txt")"

keys Escape
wait_for "[exit 0]"
echo PASS
