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

printf '%-6s %10s %10s %10s %10s %10s %10s\n' size hxv-MB/s hxv-RSS-MB hxv-CPU-s peer peer-MB/s ratio
for size in $sizes; do
  doc="$work/bench$size.htm"
  python3 "$here/generate_html.py" "$size" >"$doc"
  mb=$(awk -v b="$(wc -c <"$doc")" 'BEGIN { printf "%.2f", b / 1048576 }')
  runs=5
  set -- $(cd "$work" && measure "$hxv" -batch "bench$size.htm")
  hxv_rate=$(rate "$mb" "$1")
  hxv_rss=$(awk -v k="$2" 'BEGIN { printf "%.1f", k / 1024 }')
  hxv_cpu=$3
  best_peer=-
  best_rate=0
  # The peers take seconds per run and grow with the size; one run each.
  runs=1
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
done

# Table-heavy documents: hxv alone (the peers' figures above are the ones to beat).
printf '\n%-12s %10s %10s %10s\n' tables hxv-MB/s hxv-RSS-MB hxv-CPU-s
runs=5
for size in $sizes; do
  [ "$size" -le 16 ] || continue
  doc="$work/tables$size.htm"
  python3 "$here/generate_html.py" "$size" tables >"$doc"
  mb=$(awk -v b="$(wc -c <"$doc")" 'BEGIN { printf "%.2f", b / 1048576 }')
  set -- $(cd "$work" && measure "$hxv" -batch "tables$size.htm")
  printf '%-12s %10s %10s %10s\n' "${size}MB" "$(rate "$mb" "$1")" \
    "$(awk -v k="$2" 'BEGIN { printf "%.1f", k / 1024 }')" "$3"
done
