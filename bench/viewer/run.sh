#!/bin/sh
# Viewer benchmarks. Usage: bench/viewer/run.sh [build directory, default build]
#  1. In process: first page and End over generated formatted text (the viewer alone) and the
#     peak memory.
#  2. The real program on the generated documents of bench/batch (mixed at 1, 4, 16 and 64 MB,
#     table-heavy at 1, 4 and 16 MB): time to the first page, to End, and to a search from
#     page 1 for a word on the last page; peak RSS; the batch time of the same file; and the
#     peers' -dump of it (links, lynx, w3m, when installed) with their peak memory.
#  3. Start-up (an empty document) and a folder of real manuals one process each, beside the
#     peers. VIEWER_SIZES= VIEWER_TABLE_SIZES= (empty) skip part 2; MANUALS=dir names the folder.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

c++ -std=c++20 -O2 -I"$root/src" -I"$root/tests" "$root/bench/viewer/viewer_bench.cpp" \
  "$root"/tests/doubles/*.cpp -o "$work/viewer_bench" \
  "$build/libviewer.a" "$build/libcollections.a" "$build/libformatter.a" "$build/libconfig.a" \
  "$build/libstore.a" "$build/libsupport.a" "$build/libplatform.a" -lncursesw -lz
echo "== viewer alone, generated formatted text"
"$work/viewer_bench"

measure() { python3 "$root/bench/viewer/measure_keys.py" "$@"; }
generate() { python3 "$root/bench/batch/generate_html.py" "$@"; }
cp "$build/hxv.ini" "$work/" 2>/dev/null || true

# FIT_TERMINAL: from a resize to the page of the same text, drawn, with the program's own
# formatter (in process, on the memory console).
echo "== laying the document out again after a resize (80 x 25 to 120 x 40 and back; ms)"
c++ -std=c++20 -O2 -I"$root/src" -I"$root/tests" "$root/bench/viewer/relayout_bench.cpp" \
  "$root"/tests/doubles/*.cpp -o "$work/relayout_bench" "$build/libshell.a" \
  "$build/libviewer.a" "$build/libcollections.a" "$build/libformatter.a" "$build/libconfig.a" \
  "$build/libstore.a" "$build/libsupport.a" "$build/libplatform.a" -lncursesw -lz
generate 1 > "$work/mixed1MB.htm"
generate 16 > "$work/mixed16MB.htm"
"$work/relayout_bench" "$build/hxv.ini" "$work/mixed1MB.htm" "$work/mixed16MB.htm"
rm -f "$work/mixed1MB.htm" "$work/mixed16MB.htm"
peers=""
for peer in links lynx w3m; do command -v "$peer" >/dev/null 2>&1 && peers="$peers $peer"; done
peer_command() {
  case $1 in
    links) echo "links -dump -width 80" ;;
    lynx) echo "lynx -dump -width=80" ;;
    w3m) echo "w3m -dump -cols 80 -T text/html" ;;
  esac
}

# Keys: Esc (first page), End Esc, F2 "zyzzyva" Enter Esc (a search from page 1 for the word
# that stands on the document's last page alone).
printf '\033' > "$work/keys.first"
printf '\000\117\033' > "$work/keys.end"
printf '\000\074zyzzyva\r\033' > "$work/keys.search"
: > "$work/keys.none"

echo "== the program on generated HTML (seconds; peak RSS in MB; best of 5 runs, 1 at 64 MB;"
echo "   a shared machine: other work runs beside it)"
printf '%-12s %8s %8s %8s %8s %8s  %s\n' document first End search RSS batch "peers: seconds (RSS MB)"
row() {
  size=$1 kind=$2
  doc="$work/${kind:-mixed}$size.htm"
  generate "$size" $kind | sed 's|</BODY></HTML>|<P>zyzzyva</P></BODY></HTML>|' > "$doc"
  runs=5
  [ "$size" -lt 64 ] || runs=1
  cd "$work"
  set -- $(measure "$runs" 600 keys.first "$build/hxv" "$(basename "$doc")")
  first=$1 rss=$2
  set -- $(measure "$runs" 600 keys.end "$build/hxv" "$(basename "$doc")")
  end=$1 rss=$(( $2 > rss ? $2 : rss ))
  set -- $(measure "$runs" 600 keys.search "$build/hxv" "$(basename "$doc")")
  search=$1 rss=$(( $2 > rss ? $2 : rss ))
  set -- $(measure "$runs" 600 keys.none "$build/hxv" -batch "$(basename "$doc")")
  batch=$1
  others=""
  for peer in $peers; do
    set -- $(measure 1 600 keys.none $(peer_command "$peer") "$doc")
    if [ "$1" = timeout ]; then
      others="$others $peer >600"
    else
      others="$others $peer $(printf %.3f "$1") ($(awk -v k="$2" 'BEGIN { printf "%.1f", k / 1024 }'))"
    fi
  done
  printf '%-12s %8.3f %8.3f %8.3f %8s %8.3f %s\n' "${kind:-mixed} ${size}MB" "$first" "$end" "$search" \
    "$(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')" "$batch" "$others"
  rm -f "$doc"
  cd - >/dev/null
}
for size in ${VIEWER_SIZES-1 4 16 64}; do row "$size" ""; done
for size in ${VIEWER_TABLE_SIZES-1 4 16}; do row "$size" tables; done

# Start-up: a batch run of an empty document, best of 200 runs, beside the peers; the target
# is half of links' time.
printf '<HTML><BODY></BODY></HTML>\n' > "$work/empty.htm"
cd "$work"
set -- $(measure 200 60 keys.none "$build/hxv" -batch empty.htm)
hxv_empty=$1
line="empty document: hxv $(awk -v s="$1" 'BEGIN { printf "%.2f ms", s * 1000 }')"
for peer in $peers; do
  set -- $(measure 200 60 keys.none $(peer_command "$peer") empty.htm)
  line="$line, $peer $(awk -v s="$1" 'BEGIN { printf "%.2f ms", s * 1000 }')"
  [ "$peer" != links ] ||
    line="$line (hxv / links = $(awk -v a="$hxv_empty" -v b="$1" 'BEGIN { printf "%.2f", a / b }'), target 0.5 or less)"
done
echo "$line"
cd - >/dev/null

# A folder of real manuals, one process per file, as a script or a documentation build does:
# each file read where it lies and its text written to standard output, as the peers' -dump
# does. Each process is timed from its start to its exit, its best of five runs, in turns with
# the peers (a busy minute falls on all alike); the figure is the sum over the files. The
# target is six times links' speed.
manuals=${MANUALS:-/usr/share/doc/valgrind/html}
if [ -d "$manuals" ] && ls "$manuals"/*.htm* >/dev/null 2>&1; then
  python3 - "$build/hxv" "$work" "$manuals" $peers <<'PY'
import glob, os, subprocess, sys, time
import shutil
hxv, work, source, peers = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
files = sorted(glob.glob(os.path.join(source, "*.htm*")))
commands = {"hxv": lambda f: [hxv, "-batch", "-output=-", f]}
flags = {"links": ["-dump", "-width", "80"], "lynx": ["-dump", "-width=80"],
         "w3m": ["-dump", "-cols", "80", "-T", "text/html"]}
for peer in peers:
    commands[peer] = lambda f, p=peer: [p] + flags[p] + [f]
# The floor: a process that does nothing, started the same way.
true = shutil.which("true")
if true:
    commands["true"] = lambda f: [true, f]


def timed(command):
    start = time.perf_counter()
    child = subprocess.Popen(command, cwd=work, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.wait4(child.pid, 0)
    child.returncode = 0  # reaped above
    return time.perf_counter() - start


best = {}
for _ in range(5):
    for name, make in commands.items():
        for f in files:
            took = timed(make(f))
            best[(name, f)] = min(best.get((name, f), took), took)
total = {name: sum(best[(name, f)] for f in files) for name in commands}
line = "folder of %d manuals (%s), one process each:" % (len(files), source)
for name, took in total.items():
    if name != "true":
        line += " %s %.3f s" % (name, took)
if "links" in total:
    line += "; links / hxv = %.1f (target 6 or more)" % (total["links"] / total["hxv"])
if "true" in total:
    line += "; a process doing nothing: %.3f s" % total["true"]
    if "links" in total:
        line += " (links / that = %.1f)" % (total["links"] / total["true"])
print(line)
PY
fi
