#!/bin/sh
# Instructions per input byte of batch conversion under callgrind, for the 1 MB mixed and
# table-heavy bench documents; the cost of a run on an empty document (start-up, reading
# the configuration) is taken off first. Usage: bench/scanner/instructions.sh path/to/hxv
# (INI=file: that configuration instead of the one beside the binary, so that builds whose
# shipped settings differ are compared on the same rules)
set -e
hxv=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "${INI:-$(dirname "$hxv")/hxv.ini}" "$work/hxv.ini"

# Total instructions of one batch run on the document.
instructions() {
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/out" \
    "$hxv" -BATCH "$1" >/dev/null 2>&1)
  awk '/^summary:/ { print $2 }' "$work/out"
}

printf '<HTML><BODY></BODY></HTML>\n' >"$work/empty.htm"
base=$(instructions empty.htm)
for kind in mixed tables; do
  arg=""
  [ "$kind" = tables ] && arg=tables
  python3 "$here/../batch/generate_html.py" 1 $arg >"$work/$kind.htm"
  bytes=$(wc -c <"$work/$kind.htm")
  total=$(instructions "$kind.htm")
  awk -v k="$kind" -v t="$total" -v b="$base" -v n="$bytes" \
    'BEGIN { printf "%-7s %d bytes  %.1f instructions per byte\n", k, n, (t - b) / n }'
done
