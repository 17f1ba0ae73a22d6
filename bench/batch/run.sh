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

# Prints "seconds peak-KB cpu-seconds" for each command group (see measure.py).
measure() { python3 "$here/measure.py" "$@"; }

rate() { awk -v mb="$1" -v s="$2" 'BEGIN { if (s <= 0) s = 0.000001; printf "%.1f", mb / s }'; }

# One size of one kind ("" for mixed, "tables"). This machine's speed varies from minute to
# minute, so every figure is a best run, and hxv and the peers take turns (see measure.py): at
# 1 MB thirty runs of hxv and twenty of each peer in ten rounds, at 4 MB twenty and ten in five;
# beyond, ten runs of hxv and one of each peer (they take seconds to minutes there).
row() {
  size=$1
  kind=$2
  doc="$work/${kind:-bench}$size.htm"
  python3 "$here/generate_html.py" "$size" $kind >"$doc"
  mb=$(awk -v b="$(wc -c <"$doc")" 'BEGIN { printf "%.2f", b / 1048576 }')
  rounds=1
  runs=10
  peer_runs=1
  [ "$size" -gt 4 ] || { rounds=5; runs=20; peer_runs=10; }
  [ "$size" -gt 1 ] || { rounds=10; runs=30; peer_runs=20; }
  set -- "$runs" "$hxv" -batch "$(basename "$doc")"
  peers=""
  for peer in links lynx; do
    command -v "$peer" >/dev/null 2>&1 || continue
    peers="$peers $peer"
    if [ "$peer" = links ]; then
      set -- "$@" -- "$peer_runs" links -dump -width 80 "$doc"
    else
      set -- "$@" -- "$peer_runs" lynx -dump -width=80 "$doc"
    fi
  done
  figures=$(cd "$work" && measure "$rounds" "$@")
  set -- $(printf '%s\n' "$figures" | sed -n 1p)
  hxv_rate=$(rate "$mb" "$1")
  hxv_rss=$(awk -v k="$2" 'BEGIN { printf "%.1f", k / 1024 }')
  hxv_cpu=$3
  best_peer=-
  best_rate=0
  line=1
  for peer in $peers; do
    line=$((line + 1))
    set -- $(printf '%s\n' "$figures" | sed -n "${line}p")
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

# Documents in UTF-8, a few multibyte characters a paragraph, beside the mixed ASCII ones, with
# the shipped configuration (AUTO, UTF-8 output with LF); and each read and written as code
# page 437 with CR LF, as without the character-set keys (-CONFIG sets them back). "cost" is how
# much slower the shipped run is than that one, for the same document.
printf '[HXV-SETUP]\nDOCUMENT_CHARSET=\nOUTPUT_CHARSET=CP437\nOUTPUT_LINE_END=CRLF\n' >"$work/cp437.ini"
printf '\n%-6s %10s %10s %10s %10s %10s %10s\n' charset ascii-MB/s cp437-MB/s cost \
  utf8-MB/s cp437-MB/s cost
for size in $sizes; do
  [ "$size" -le 16 ] || continue
  ascii="bench$size.htm"
  utf8="utf8$size.htm"
  python3 "$here/generate_html.py" "$size" >"$work/$ascii"
  python3 "$here/generate_html.py" "$size" utf8 >"$work/$utf8"
  runs=10
  rounds=1
  [ "$size" -gt 4 ] || { rounds=5; runs=20; }
  [ "$size" -gt 1 ] || { rounds=10; runs=30; }
  figures=$(cd "$work" && measure "$rounds" "$runs" "$hxv" -batch "$ascii" -- \
    "$runs" "$hxv" -batch -config=cp437.ini "$ascii" -- "$runs" "$hxv" -batch "$utf8" -- \
    "$runs" "$hxv" -batch -config=cp437.ini "$utf8")
  line() {
    mb=$(awk -v b="$(wc -c <"$work/$2")" 'BEGIN { printf "%.2f", b / 1048576 }')
    rate "$mb" "$(printf '%s\n' "$figures" | sed -n "$1p" | cut -d' ' -f1)"
  }
  cost() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.0f%%", (b / a - 1) * 100 }'; }
  a=$(line 1 "$ascii")
  a437=$(line 2 "$ascii")
  u=$(line 3 "$utf8")
  u437=$(line 4 "$utf8")
  printf '%-6s %10s %10s %10s %10s %10s %10s\n' "${size}MB" "$a" "$a437" "$(cost "$a" "$a437")" \
    "$u" "$u437" "$(cost "$u" "$u437")"
done
