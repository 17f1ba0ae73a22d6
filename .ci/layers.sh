#!/usr/bin/env bash
# Fails when an include under src/ runs against the layers: a folder includes only its own
# and lower ones (platform <- support <- store <- config <- formatter <- collections <- viewer
# <- shell <- main.cpp), never the tests' folders, and the operating system's and the
# terminal's headers only from platform/. Usage: .ci/layers.sh [source root, default .]
set -euo pipefail
root=${1:-.}
cd "$root/src"

layers=(platform support store config formatter collections viewer shell)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
rank[main]=${#layers[@]}

# Headers of the system and the terminal that only platform/ may know.
system_headers='^(curses|ncurses|ncursesw/[a-z]+|term|termios|unistd|fcntl|dirent|poll|signal|langinfo|locale|pwd|grp|dlfcn|sys/[a-z_]+|arpa/[a-z_]+|netinet/[a-z_]+)\.h$'

failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}

while IFS= read -r file; do
  folder=${file%%/*}
  [ "$folder" = "$file" ] && folder=main
  if [ -z "${rank[$folder]+set}" ]; then
    fail "$file: folder $folder is no layer"
    continue
  fi
  while IFS= read -r line; do
    number=${line%%:*}
    text=${line#*:}
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      header=${BASH_REMATCH[1]}
      target=${header%%/*}
      if [ "$target" = "$header" ] || [ -z "${rank[$target]+set}" ] || [ "$target" = main ]; then
        fail "$file:$number: includes \"$header\", which is in no layer of src/"
      elif [ "${rank[$target]}" -gt "${rank[$folder]}" ]; then
        fail "$file:$number: $folder includes \"$header\" of the higher layer $target"
      elif [ ! -f "$header" ]; then
        fail "$file:$number: includes \"$header\", which does not exist"
      fi
    elif [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
      header=${BASH_REMATCH[1]}
      if [ "$folder" != platform ] && [[ $header =~ $system_headers ]]; then
        fail "$file:$number: <$header> belongs to platform/ alone"
      fi
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort)

if [ "$failures" -gt 0 ]; then
  echo "layering: $failures includes against the layers"
  exit 1
fi
echo "layering: every include of src/ keeps to the layers"
