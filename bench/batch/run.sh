#!/bin/sh
# Batch conversion throughput and peak memory for generated documents of 1, 4, 16 and 64 MB,
# beside the terminal converters links and lynx when they are installed.
# Usage: bench/run.sh path/to/hxv [sizes...]
set -e
hxv=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
sizes=${*:-1 4 16 64}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$(dirname "$hxv")/hxv.ini" "$work/" 2>/dev/null || true

# Prints "seconds peak-KB cpu-seconds" of a command run $runs times (see measure.py).
measure() { python3 "$here/measure.py" "$runs" "$@"; }

rate() { awk -v mb="$1" -v s="$2" 'BEGIN { if (s <= 0) s = 0.000001; printf "%.1f", mb / s }'; }

# One size of one kind ("" for mixed, "tables"): the best of ten runs of hxv, of five runs of
# each peer up to 4 MB and of one beyond (they take seconds there), and the ratio to the fastest
# peer. This machine's speed varies from minute to minute, so every figure is a best run.
row() {
  size=$1
  kind=$2
  doc="$work/${kind:-bench}$size.htm"
  python3 "$here/generate_html.py" "$size" $kind >"$doc"
  mb=$(awk -v b="$(wc -c <"$doc")" 'BEGIN { printf "%.2f", b / 1048576 }')
  runs=10
  set -- $(cd "$work" && measure "$hxv" -batch "$(basename "$doc")")
  hxv_rate=$(rate "$mb" "$1")
  hxv_rss=$(awk -v k="$2" 'BEGIN { printf "%.1f", k / 1024 }')
  hxv_cpu=$3
  best_peer=-
  best_rate=0
  runs=1
  [ "$size" -gt 4 ] || runs=5
  for peer in links lynx; do
    command -v "$peer" >/dev/null 2>&1 || continue
    if [ "$peer" = links ]; then
      set -- $(measure links -dump -width 80 "$doc")
    else
      set -- $(measure lynx -dump -width=80 "$doc")
    fi
    peer_rate=$(rate "$mb" "$1")
    printf '%-6s %10s %10s %10s %10s %10s\n' "${size}MB" "" "" "" "$peer" "$peer_rate (RSS $(awk -v k="$2" 'BEGIN { printf "%.1f", k / 1024 }') MB, CPU $3 s)"
    if awk -v a="$peer_rate" -v b="$best_rate" 'BEGIN { exit !(a > b) }'; then
      best_rate=$peer_rate
      best_peer=$peer
    fi
  done
  ratio=-
  if [ "$best_peer" != - ]; then ratio=$(awk -v a="$hxv_rate" -v b="$best_rate" 'BEGIN { printf "%.1fx", a / b }'); fi
  printf '%-6s %10s %10s %10s %10s %10s %10s\n' "${size}MB" "$hxv_rate" "$hxv_rss" "$hxv_cpu" "$best_peer" "$best_rate" "$ratio"
}

header() { printf '%-6s %10s %10s %10s %10s %10s %10s\n' "$1" hxv-MB/s hxv-RSS-MB hxv-CPU-s peer peer-MB/s ratio; }

header size
for size in $sizes; do row "$size" ""; done

# Table-heavy documents (framed tables, nested ones among them), up to 16 MB.
printf '\n'
header tables
for size in $sizes; do
  [ "$size" -le 16 ] || continue
  row "$size" tables
done
