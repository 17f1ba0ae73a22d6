# The usage screen and a fatal stop stay readable on the terminal after the program has ended.
source "$(dirname "$0")/lib.sh" "$@"

# Usage screen with the bundled configuration, exit code 1.
mkdir "$WORK/empty"
start "$WORK/empty" -?
wait_for "[exit 1]"
screen_text | grep -qF "HTML/XML viewer" || fail "banner missing after usage screen"
screen_text | grep -qF -- "-BATCH" || fail "usage lines missing"
stop

# A bad HXV.INI in the current directory is preferred and stops the program.
mkdir "$WORK/bad"
printf '[HXV-SETUP]\r\nLINE_WIDTH=wide\r\n' > "$WORK/bad/HXV.INI"
start "$WORK/bad"
wait_for "[exit 1]"
screen_text | grep -qF "HTML/XML viewer" || fail "banner missing after fatal stop"
screen_text | grep -qF "[HXV-SETUP]: unknown key or wrong value: LINE_WIDTH=wide" || fail "fatal text missing"
echo PASS
