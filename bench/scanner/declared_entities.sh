#!/bin/sh
# Batch conversion time of documents that declare n entities and then refer to each one:
# <!DOCTYPE x [<!ENTITY E1 "v1"> ...]> followed by &E1; ... Usage:
# bench/scanner/declared_entities.sh path/to/hxv [counts...] (default 20000 40000)
set -e
hxv=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
counts=${*:-20000 40000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$(dirname "$hxv")/hxv.ini" "$work/"
for n in $counts; do
  awk -v n="$n" 'BEGIN {
    printf "<!DOCTYPE x ["
    for (i = 1; i <= n; i++) printf "<!ENTITY E%d \"v%d\">", i, i
    print "]>"
    print "<HTML><BODY><P>"
    for (i = 1; i <= n; i++) printf "&E%d; ", i
    print "</BODY></HTML>"
  }' >"$work/entities$n.htm"
  start=$(date +%s.%N)
  (cd "$work" && "$hxv" -BATCH "entities$n.htm" >/dev/null 2>&1)
  end=$(date +%s.%N)
  awk -v n="$n" -v s="$start" -v e="$end" 'BEGIN { printf "%6d entities  %.2f s\n", n, e - s }'
done
