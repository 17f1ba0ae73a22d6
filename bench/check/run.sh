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

# The command line holds 255 characters: the batch conversion goes in runs of a few
# documents, whose times are added; the checker takes them all at once by a mask.
batch_runs=""
group=""
for name in $names; do
  if [ $(( ${#group} + ${#name} + 1 )) -gt 200 ]; then batch_runs="$batch_runs|$group"; group=""; fi
  group="$group $name"
done
batch_runs="$batch_runs|$group"
# Best of ten runs each, taking turns (see bench/batch/measure.py); the output goes to $work.
best() { python3 "$here/../batch/measure.py" 5 2 "$@" | cut -d' ' -f1; }
batch=0
IFS='|'
for group in $batch_runs; do
  [ -n "$group" ] || continue
  IFS=' '
  # shellcheck disable=SC2086
  took=$(cd "$set_dir" && TEMP="$work" best "$hxv" -batch $group)
  batch=$(awk -v a="$batch" -v b="$took" 'BEGIN { print a + b }')
  IFS='|'
done
IFS=' '
check=$(cd "$set_dir" && TEMP="$work" best "$hxv" -check "*.htm")
lines=$(cd "$set_dir" && TEMP="$work" "$hxv" -check "*.htm" | tail -1)
echo "checker: $lines"
echo "batch conversion: ${batch} s"
echo "link check:       ${check} s"
awk -v b="$batch" -v c="$check" 'BEGIN { printf "ratio: %.2f (target below 2)\n", c / b; exit !(c < 2 * b) }'
