# Drives the real hxv binary in a detached 80 x 25 tmux session.
# Usage from a test: source lib.sh "$HXV" "$SOURCE_DIR"
set -euo pipefail
HXV=$1
SOURCE_DIR=$2
SOCKET_BASE="hxv-e2e-$$-$RANDOM"
SESSION_COUNT=0
SOCKET="$SOCKET_BASE-0"
# TEMP and the private directories of the runs go below WORK, and the tests' names below
# them, in DOS paths of at most 40 characters: under a TMPDIR longer than /tmp they would not
# fit, so it gives way to /tmp.
work_base=${TMPDIR:-/tmp}
[ ${#work_base} -le 4 ] || work_base=/tmp
WORK=$(mktemp -d "$work_base/hxv.XXXXXX")
# A personal configuration of whoever runs the tests must not change what they see.
export XDG_CONFIG_HOME="$WORK/.config" XDG_STATE_HOME="$WORK/.state"
# What a run leaves where it was killed (a crash signal) goes with WORK.
export TMPDIR=$WORK
cleanup() {
  local i
  for ((i = 0; i <= SESSION_COUNT; i++)); do
    tmux -L "$SOCKET_BASE-$i" kill-server 2>/dev/null || true
  done
  rm -rf "$WORK"
}
trap cleanup EXIT

# stop: ends the session; the next start gets a fresh server, so a server still shutting down
# cannot take the new session with it.
stop() {
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  SESSION_COUNT=$((SESSION_COUNT + 1))
  SOCKET="$SOCKET_BASE-$SESSION_COUNT"
}

fail() { echo "FAIL: $*"; echo "--- screen ---"; screen_text || true; exit 1; }

# start DIR ARGS...: runs hxv in DIR; after it ends, the shell prints [exit N] and waits.
start() {
  local dir=$1; shift
  local args=""
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  tmux -L "$SOCKET" -f /dev/null new-session -d -x 80 -y 25 -c "$dir" \
    "$(printf '%q' "$HXV")$args; echo \"[exit \$?]\"; sleep 600"
}

screen_text() { tmux -L "$SOCKET" capture-pane -p -t 0; }

# wait_for TEXT [SECONDS]: until the pane shows TEXT (fixed string).
wait_for() {
  local text=$1 limit=${2:-20} i
  for ((i = 0; i < limit * 10; i++)); do
    if screen_text | grep -qF -- "$text"; then return 0; fi
    sleep 0.1
  done
  fail "waited for: $text"
}

# keys KEY...: one key at a time, as a person types them.
keys() {
  local key
  for key in "$@"; do
    tmux -L "$SOCKET" send-keys -t 0 "$key"
    sleep 0.2
  done
}
