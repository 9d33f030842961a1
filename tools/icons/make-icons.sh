#!/usr/bin/env bash
# Draws the program's icons from the page's logo art into icons/: the Windows icon group
# (ciberseguridad.ico), the big PNG (ciberseguridad.png) and the hicolor sizes of the desktop
# menu (hicolor/NxN/apps/corvantis.png). Run by hand when the art changes; the build only
# installs the committed files.
# The 16-pixel pictures are the window's own icon, pixel for pixel: a hand-drawn glyph reads
# better at that size than the scaled-down logo, and the menu entry then matches the window.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

ico_sizes=(24 32 48 64 72 96 128 256)
menu_sizes=(16 22 24 32 48 64 128 256 512)
(cd "$root/web" && node "$root/tools/icons/render.mjs" "$root/web/art/logo.svg" "$tmp" \
  "${ico_sizes[@]}" 22 512)

printf '%s\n' '#include <cstdio>' '#include "app/default_icon.h"' \
  'int main() { const auto& p = corvantis::app::kDefaultIconRgba;' \
  '  return std::fwrite(p.data(), 1, p.size(), stdout) == p.size() ? 0 : 1; }' >"$tmp/glyph.cpp"
c++ -std=c++20 -I"$root/src" -o "$tmp/glyph" "$tmp/glyph.cpp"
"$tmp/glyph" >"$tmp/16.rgba"
convert -size 16x16 -depth 8 "rgba:$tmp/16.rgba" "PNG32:$tmp/16.png"

args=("16=$tmp/16.rgba")
for n in "${ico_sizes[@]}"; do
  if [ "$n" -ge 256 ]; then
    args+=("$n=$tmp/$n.png")
  else
    convert "$tmp/$n.png" -depth 8 "rgba:$tmp/$n.rgba"
    args+=("$n=$tmp/$n.rgba")
  fi
done
mkdir -p "$root/icons"
python3 "$root/tools/icons/write_ico.py" "$root/icons/ciberseguridad.ico" "${args[@]}"

# Stripped of time stamps so that a run on unchanged art changes no committed byte.
png() { convert "$1" -strip -define png:exclude-chunks=date,time "PNG32:$2"; }
png "$tmp/512.png" "$root/icons/ciberseguridad.png"
for n in "${menu_sizes[@]}"; do
  mkdir -p "$root/icons/hicolor/${n}x$n/apps"
  png "$tmp/$n.png" "$root/icons/hicolor/${n}x$n/apps/corvantis.png"
done
