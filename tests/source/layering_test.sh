#!/usr/bin/env bash
# Every include of the product's sources runs down the layers or stays on its own floor:
#   src/platform <- src/db <- src/shell/ipc <- src/commands <- src/shell <- src/app
# (src/shell/ipc is the contract the command layer and the shell share). Prints each include
# that runs up, and fails when there is one.
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

# The floor of a path under src/, or nothing for a path outside the layers.
floor() {
  case "$1" in
    platform/*) echo 0 ;;
    db/*) echo 1 ;;
    shell/ipc/*) echo 2 ;;
    commands/*) echo 3 ;;
    shell/*) echo 4 ;;
    app/*) echo 5 ;;
  esac
}

found=0
checked=0
while IFS= read -r file; do
  own=$(floor "${file#src/}")
  [[ -n "$own" ]] || continue
  while IFS= read -r line; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$line")
    # A bare or relative name is the includer's own folder, or a path from it.
    if [[ "$target" != */* || "$target" == ./* || "$target" == ../* ]]; then
      target=$(realpath -m --relative-to=src "$(dirname "$file")/$target")
    fi
    checked=$((checked + 1))
    other=$(floor "$target")
    if [[ -n "$other" && "$other" -gt "$own" ]]; then
      echo "$file includes \"$target\", a layer above its own" >&2
      found=1
    fi
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(git ls-files 'src/*.cpp' 'src/*.h' 'src/*.inc')

if [[ $checked -eq 0 ]]; then
  echo "no include of src/ was read" >&2
  exit 1
fi
exit $found
