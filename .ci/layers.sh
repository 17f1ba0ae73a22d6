#!/usr/bin/env bash
# Fails when an include under src/ runs against the layers: a folder includes only its own
# and lower ones (platform <- support <- store <- config <- formatter <- collections <- viewer
# <- shell <- main.cpp), never the tests' folders, and the operating system's and the
# terminal's headers only from platform/; and when the components of the formatter (a header
# and its .cpp) include each other in a circle. Usage: .ci/layers.sh [source root, default .]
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

# The formatter's components form layers too: an edge from each header a component's files
# include to the component, and tsort finds any circle.
for folder in formatter; do
  edges=$(
    for file in "$folder"/*.h "$folder"/*.cpp; do
      component=$(basename "${file%.*}")
      grep -oE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$folder/[a-z0-9_]+\.h\"" "$file" |
        sed -E 's|.*/([a-z0-9_]+)\.h"|\1|' | while read -r used; do
        [ "$used" = "$component" ] || echo "$used $component"
      done
    done | sort -u
  )
  if circle=$(printf '%s\n' "$edges" | tsort 2>&1 >/dev/null) && [ -z "$circle" ]; then
    continue
  fi
  fail "$folder: components include each other in a circle: $(printf '%s\n' "$circle" |
    sed -n 's/^tsort: //p' | grep -v 'input contains a loop' | tr '\n' ' ')"
done

if [ "$failures" -gt 0 ]; then
  echo "layering: $failures faults"
  exit 1
fi
echo "layering: every include of src/ keeps to the layers, and the formatter has no circle"
