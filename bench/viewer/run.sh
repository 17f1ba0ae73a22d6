#!/bin/sh
# Viewer benchmarks. Usage: bench/viewer/run.sh [build directory, default build]
#  1. In process: first page and End over generated formatted text (the viewer alone), the
#     peak memory and the largest text whose End still reaches the last page.
#  2. The real program on generated HTML documents of 100 KB, 1 MB and 4 MB: the time from
#     start to the first page (keys: Esc) and to the last page (keys: End, Esc), with the
#     peak RSS, and the largest document whose End still ends normally, with the text that
#     ends the next larger one.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

c++ -std=c++20 -O2 -I"$root/src" -I"$root/tests" "$root/bench/viewer/viewer_bench.cpp" \
  "$root"/tests/doubles/*.cpp -o "$work/viewer_bench" \
  "$build/libviewer.a" "$build/libcollections.a" "$build/libformatter.a" "$build/libconfig.a" \
  "$build/libstore.a" "$build/libsupport.a" "$build/libplatform.a" -lncursesw
echo "== viewer alone, generated formatted text"
"$work/viewer_bench"

# A document of about $1 KB: headings, paragraphs with links, a list now and then.
make_document() {
  awk -v kb="$1" 'BEGIN {
    print "<html><head><title>Generated " kb " KB</title></head><body>"
    size = 0; n = 0
    while (size < kb * 1024) {
      n++
      line = "<h2><a name=\"s" n "\">Section " n "</a></h2><p>Paragraph " n " of running text that the formatter wraps into lines, with a <a href=\"#s" (n > 1 ? n - 1 : 1) "\">link back</a> and some more words to fill the line to a usual length for prose.</p>"
      if (n % 10 == 0) line = line "<ul><li>first item</li><li>second item</li></ul>"
      print line
      size += length(line) + 1
    }
    print "</body></html>"
  }' > "$2"
}

# Seconds, peak RSS in KB and exit code of the program on a document with keys on stdin.
run_program() {
  ( cd "$work" && printf "$2" | /usr/bin/time -f "%e %M" -o "$work/time" \
      "$build/hxv" "$1" > "$work/out" 2>&1; echo $? > "$work/code" ) || true
  echo "$(cat "$work/time" | tail -1) $(cat "$work/code")"
}

echo "== the program on generated HTML (seconds, peak RSS KB, exit code)"
for kb in 100 1024 4096; do
  make_document "$kb" "$work/doc$kb.htm"
  echo "$kb KB first page: $(run_program "doc$kb.htm" '\033')"
  echo "$kb KB End:        $(run_program "doc$kb.htm" '\000\117\033')"
done

# The largest document (to 64 KB) whose End ends normally; beyond it "Max storage used".
low=1024; high=8192
while [ $((high - low)) -gt 64 ]; do
  middle=$(((low + high) / 2))
  make_document "$middle" "$work/probe.htm"
  set -- $(run_program probe.htm '\000\117\033')
  if [ "$3" = 0 ]; then low=$middle; else high=$middle; fi
done
echo "largest document End reaches: $low KB"
make_document "$high" "$work/probe.htm"
echo "$high KB End: $(run_program probe.htm '\000\117\033')"
echo "its last words: $(grep -a . "$work/out" | tail -1)"
