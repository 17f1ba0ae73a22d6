#!/usr/bin/env bash
# Runs every fuzz target for a bounded time: run.sh BUILD_DIR SECONDS_PER_TARGET [JOBS] [seeds].
# The seeds of tests/fuzz/corpus grow into BUILD_DIR/fuzz-corpus; with "seeds" they grow in a
# fresh directory removed at the end, so a short run does not first replay a grown corpus.
# A crash, sanitizer report, hang (over 10 s for one input) or memory past 2 GB leaves its
# input in BUILD_DIR/fuzz-findings/<target>/ and makes the run fail.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
seconds=${2:?seconds per target}
jobs=${3:-1}
corpora="$build/fuzz-corpus"
if [ "${4:-}" = seeds ]; then
  corpora=$(mktemp -d)
  trap 'rm -rf "$corpora"' EXIT
fi
here=$(cd "$(dirname "$0")" && pwd)
bin="$build/tests/fuzz"

# target:seed directory:dictionary:longest input
targets=(
  "fuzz_configuration:configuration:configuration.dict:16384"
  "fuzz_formatter:formatter:markup.dict:16384"
  "fuzz_formatter_setups:formatter:markup.dict:16384"
  "fuzz_open_document:open_document::1024"
)

failed=0
for entry in "${targets[@]}"; do
  IFS=: read -r target seeds dict maxlen <<<"$entry"
  corpus="$corpora/$target"
  findings="$build/fuzz-findings/$target"
  mkdir -p "$corpus" "$findings"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$maxlen"
        -artifact_prefix="$findings/" -print_final_stats=1)
  [ -n "$dict" ] && args+=(-dict="$here/$dict")
  [ "$jobs" -gt 1 ] && args+=(-fork="$jobs")
  echo "== $target: ${seconds}s, $jobs job(s)"
  if ! (cd "$build" && "$bin/$target" "${args[@]}" "$corpus" "$here/corpus/$seeds") \
      >"$build/fuzz-$target.log" 2>&1; then
    echo "FAILED: $target (see $build/fuzz-$target.log and $findings/)"
    failed=1
  fi
  # The last status line: executions, coverage, corpus, and in fork mode the findings.
  grep -E "^#[0-9]+" "$build/fuzz-$target.log" | tail -n 1 || true
done
exit $failed
