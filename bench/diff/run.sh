#!/usr/bin/env bash
# Differential run: formats the same documents with two hxv binaries and lists those whose
# formatted text differs. Each document is converted in batch mode (HXV.out, under several
# table and conversion options) and opened in viewer mode in scripted form (Esc on standard
# input, XD keeping the cache files, whose contents are compared), with the exit codes.
# Documents: the bench generator's mixed and table-heavy ones, the test fixtures and fuzz
# seeds, generated tag soup (soup.py) and the HTML documents under /usr/share/doc.
# Both binaries read the same configuration: the old binary's hxv.ini unless INI is given.
# Usage: bench/diff/run.sh OLD_BIN NEW_BIN
#   JOBS=n     parallel runs (default 4)
#   SOUP=n     tag-soup documents (default 300)
#   BIG=1      also the 4 and 16 MB bench documents
#   KEEP=1     keep the work directory (differing cases are kept in any case)
#   INI=file   the configuration both binaries read
#   DOCS=dir   only the documents under dir (instead of the whole set)
#   MAXOUT=kb  largest file a case may write (default 262144, 256 MB): a runaway is cut
#              (exit 153) instead of filling the disk
# Exit code 0 when every case is the same, 1 when any differs. Not part of `make test`.
set -euo pipefail

# One case: run.sh --case WORK ID DOCUMENT MODE OPTIONS; prints "same ID" or "diff ID".
if [ "${1:-}" = --case ]; then
  work=$2 id=$3 doc=$4 mode=$5 opts=$6
  name=$(basename "$doc")
  signature() {  # side binary
    local dir="$work/$1/$id"
    rm -rf "$dir"
    mkdir -p "$dir/t"
    cp "$doc" "$dir/$name"
    cp "$work/hxv.ini" "$dir/hxv.ini"
    local code=0
    ulimit -f "${MAXOUT:-262144}"
    # Word splitting of $opts is wanted: it holds zero or more option words.
    # shellcheck disable=SC2086
    if [ "$mode" = batch ]; then
      (cd "$dir" && timeout 120 "$2" -BATCH $opts "$name" </dev/null >screen 2>&1) || code=$?
    else
      (cd "$dir" && printf '\033' | TEMP="$dir/t" timeout 120 "$2" $opts -XD "$name" \
        >screen 2>&1) || code=$?
    fi
    echo "exit $code"
    if [ "$mode" = batch ]; then
      find "$dir" -maxdepth 1 -iname hxv.out -type f -exec md5sum {} + | cut -d' ' -f1
    else
      # The formatted cache files alone (other temporary files are the file handling's), by
      # their contents: they may be named differently from run to run.
      find "$dir/t" -type f -iname '*.thm' -exec md5sum {} + | cut -d' ' -f1 | sort
    fi
  }
  old=$(signature o "$OLD_BIN")
  new=$(signature n "$NEW_BIN")
  if [ "$old" = "$new" ]; then
    [ "${KEEP:-0}" = 1 ] || rm -rf "$work/o/$id" "$work/n/$id"
    echo "same $id"
  else
    echo "diff $id"
  fi
  exit 0
fi

if [ $# -lt 2 ]; then
  sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
OLD_BIN=$(absolute "$1")
NEW_BIN=$(absolute "$2")
export OLD_BIN NEW_BIN
jobs=${JOBS:-4}

# Short: the viewer's TEMP must stay within 40 characters in its DOS form.
work=$(mktemp -d /tmp/hxd.XXXX)
cp "${INI:-$(dirname "$OLD_BIN")/hxv.ini}" "$work/hxv.ini"

docs="$work/docs"
mkdir -p "$docs"
if [ -n "${DOCS:-}" ]; then
  find "$DOCS" -type f \( -iname '*.htm' -o -iname '*.html' \) >"$work/list"
else
  mkdir -p "$docs/bench"
  for size in 0.02 0.2 1; do
    python3 "$root/bench/batch/generate_html.py" "$size" >"$docs/bench/mixed$size.htm"
    python3 "$root/bench/batch/generate_html.py" "$size" tables >"$docs/bench/tables$size.htm"
  done
  if [ "${BIG:-0}" = 1 ]; then
    for size in 4 16; do
      python3 "$root/bench/batch/generate_html.py" "$size" >"$docs/bench/mixed$size.htm"
      python3 "$root/bench/batch/generate_html.py" "$size" tables >"$docs/bench/tables$size.htm"
    done
  fi
  python3 "$here/soup.py" "$docs/soup" "${SOUP:-300}"
  # The fuzz seeds are documents without an extension.
  mkdir -p "$docs/seeds"
  for seed in "$root"/tests/fuzz/corpus/formatter/* "$root"/tests/fuzz/corpus/open_document/*; do
    [ -f "$seed" ] && cp "$seed" "$docs/seeds/$(basename "$(dirname "$seed")")_$(basename "$seed").htm"
  done
  {
    find "$docs" -type f -name '*.htm'
    find "$root/tests/fixtures" "$root/data" -type f \( -iname '*.htm' -o -iname '*.html' \)
    find /usr/share/doc -type f \( -iname '*.htm' -o -iname '*.html' \) 2>/dev/null || true
  } | sort >"$work/list"
fi

# Cases: every document in batch mode under each option set, and in viewer mode under each.
batch_options=("" "-FLAT" "-GRID+" "-GRID-" "-GRID*" "-ADOBE+" "-ADOBE*")
viewer_options=("" "-GRID+" "-NEWSCREEN+")
id=0
: >"$work/cases"
while IFS= read -r doc; do
  for opts in "${batch_options[@]}"; do
    id=$((id + 1))
    printf '%s\t%s\t%s\t%s\n' "$id" "$doc" batch "$opts" >>"$work/cases"
  done
  for opts in "${viewer_options[@]}"; do
    id=$((id + 1))
    printf '%s\t%s\t%s\t%s\n' "$id" "$doc" viewer "$opts" >>"$work/cases"
  done
done <"$work/list"

export KEEP
while IFS=$'\t' read -r cid doc mode opts; do
  printf '%s\0%s\0%s\0%s\0%s\0%s\0' --case "$work" "$cid" "$doc" "$mode" "$opts"
done <"$work/cases" | xargs -0 -n 6 -P "$jobs" bash "$0" >"$work/results"

documents=$(wc -l <"$work/list")
batch=$(awk -F'\t' '$3 == "batch"' "$work/cases" | wc -l)
viewer=$(awk -F'\t' '$3 == "viewer"' "$work/cases" | wc -l)
differing=$(grep -c '^diff ' "$work/results" || true)
finished=$(grep -c '^\(same\|diff\) ' "$work/results" || true)
echo "compared $documents documents: $batch batch cases, $viewer viewer cases"
if [ "$finished" -ne $((batch + viewer)) ]; then
  echo "only $finished cases finished; work directory kept: $work"
  exit 1
fi
if [ "$differing" -gt 0 ]; then
  echo "$differing cases differ (old and new output kept under $work/o and $work/n):"
  grep '^diff ' "$work/results" | cut -d' ' -f2 | sort -n | while read -r cid; do
    awk -F'\t' -v id="$cid" '$1 == id { printf "  %s %s %s %s\n", $1, $3, ($4 == "" ? "(default)" : $4), $2 }' \
      "$work/cases"
  done
  exit 1
fi
echo "no differences"
[ "${KEEP:-0}" = 1 ] && echo "work directory kept: $work" || rm -rf "$work"
