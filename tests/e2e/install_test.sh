# make install into a staging root (DESTDIR), then the installed program run from elsewhere:
# it finds its configuration and manual in ../share/hxv, and the man page renders cleanly.
source "$(dirname "$0")/lib.sh" "$@"

BUILD=$(dirname "$HXV")
STAGE="$WORK/stage"
DESTDIR="$STAGE" cmake --install "$BUILD" --prefix /opt/hxv >/dev/null
installed=$(cd "$STAGE" && find . -type f | sort)
expected="./opt/hxv/bin/hxv
./opt/hxv/share/hxv/hxv.htm
./opt/hxv/share/hxv/hxv.ini
./opt/hxv/share/man/man1/hxv.1"
[ "$installed" = "$expected" ] || fail "installed files: $installed"

mkdir "$WORK/elsewhere"
export XDG_CONFIG_HOME="$WORK/config" XDG_STATE_HOME="$WORK/state" TEMP="$WORK/tmp"
mkdir "$TEMP"
version=$(cd "$WORK/elsewhere" && "$STAGE/opt/hxv/bin/hxv" --version)
[ "$version" = "hxv 1.0
Configuration: $STAGE/opt/hxv/share/hxv/hxv.ini" ] || fail "--version: $version"

# No document in an empty directory: the installed manual.
manual=$(cd "$WORK/elsewhere" && "$STAGE/opt/hxv/bin/hxv" -BATCH -OUTPUT=- 2>/dev/null)
grep -qF "hxv, the HTML/XML viewer" <<<"$manual" || fail "manual not found: ${manual:0:200}"

# A personal configuration is read over the installed one.
mkdir -p "$XDG_CONFIG_HOME/hxv"
printf '[MESSAGE]\nMSG_ID=P15\nSTRING=Personal: %%S1\n' >"$XDG_CONFIG_HOME/hxv/hxv.ini"
printf '<p>x' >"$WORK/elsewhere/a.html"
report=$(cd "$WORK/elsewhere" && "$STAGE/opt/hxv/bin/hxv" -BATCH -OUTPUT=- a.html 2>&1 >/dev/null)
grep -qxF "Personal: -" <<<"$report" || fail "personal configuration: $report"
version=$(cd "$WORK/elsewhere" && "$STAGE/opt/hxv/bin/hxv" --version)
grep -qxF "Configuration: $XDG_CONFIG_HOME/hxv/hxv.ini" <<<"$version" || fail "--version: $version"

if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$STAGE/opt/hxv/share/man/man1/hxv.1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page: $warnings"
  MANWIDTH=80 man -E UTF-8 -l "$STAGE/opt/hxv/share/man/man1/hxv.1" 2>/dev/null |
    grep -qF "EXIT STATUS" || fail "man page without EXIT STATUS"
fi
echo PASS
