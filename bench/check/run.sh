#!/bin/sh
# The link checker's time beside the batch conversion's: on a generated manual set of about
# 2,000 screen pages in 25 documents (or as many pages as asked), or on the documents of a
# directory (*.htm and *.html). The check is to take less than twice the conversion.
# Usage: bench/check/run.sh path/to/hxv [pages | directory]
set -e
hxv=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
set_dir="$work/set"
if [ -d "${2:-}" ]; then
  # A copy: the batch conversion writes its output beside the documents.
  cp -r "$2" "$set_dir"
  names=$(cd "$set_dir" && ls | grep -i '\.html*$' | tr '\n' ' ')
else
  python3 "$here/generate_set.py" "$set_dir" "${2:-2000}"
  names=$(cd "$set_dir" && ls m*.htm | tr '\n' ' ')
fi
echo "set: $(echo $names | wc -w) documents, $(cd "$set_dir" && cat $names | wc -c) bytes"

# Best of ten runs each, taking turns (see bench/batch/measure.py); the output goes to $work.
figures=$(cd "$set_dir" && TEMP="$work" python3 "$here/../batch/measure.py" 5 \
  2 "$hxv" -batch $names -- 2 "$hxv" -check $names)
batch=$(printf '%s\n' "$figures" | sed -n 1p | cut -d' ' -f1)
check=$(printf '%s\n' "$figures" | sed -n 2p | cut -d' ' -f1)
lines=$(cd "$set_dir" && TEMP="$work" "$hxv" -check $names | tail -1)
echo "checker: $lines"
echo "batch conversion: ${batch} s"
echo "link check:       ${check} s"
awk -v b="$batch" -v c="$check" 'BEGIN { printf "ratio: %.2f (target below 2)\n", c / b; exit !(c < 2 * b) }'
