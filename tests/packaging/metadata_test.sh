#!/usr/bin/env bash
# `cmake --install --strip` into a fresh prefix: the program stripped, a menu entry and AppStream
# metadata that both validators accept, and every hicolor icon the entry names at the size of its
# folder.
set -u
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() { if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fail=1; fi; }

cmake --install "$build" --prefix "$tmp/prefix" --strip >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log"; exit 1; }
share=$tmp/prefix/share
desktop=$share/applications/com.brellik.velmorascope.desktop
metainfo=$share/metainfo/com.brellik.velmorascope.metainfo.xml

check "program installed" '[ -x "$tmp/prefix/bin/corvantis" ]'
check "program installed stripped" '[[ "$(file -b "$tmp/prefix/bin/corvantis")" == *", stripped"* ]]'
check "desktop-file-validate accepts the menu entry" \
  'desktop-file-validate "$desktop" >"$tmp/dfv" 2>&1 && [ ! -s "$tmp/dfv" ]'
cat "$tmp/dfv" 2>/dev/null
check "appstreamcli accepts the metainfo" \
  'appstreamcli validate --no-net --pedantic "$metainfo" >"$tmp/as" 2>&1'
grep -v '^$' "$tmp/as" 2>/dev/null | head -20
check "appstream-util accepts the metainfo" \
  'appstream-util validate --nonet "$metainfo" >"$tmp/au" 2>&1'
grep -v '^$' "$tmp/au" 2>/dev/null | head -20

field() { sed -n "s/^$1=//p" "$desktop"; }
check "entry is named Corvantis" '[ "$(field Name)" = Corvantis ]'
check "entry is in the Office category" '[[ ";$(field Categories)" == *";Office;"* ]]'
check "entry starts the installed program" '[ -x "$tmp/prefix/bin/$(field Exec)" ]'
check "entry's comment is Spanish" '[[ "$(field Comment)" == *"información"* ]]'
check "entry asks for startup notification" '[ "$(field StartupNotify)" = true ]'
check "metainfo launches the entry" \
  'grep -q "<launchable type=\"desktop-id\">com.brellik.velmorascope.desktop</launchable>" "$metainfo"'
check "metainfo shows a screenshot" 'grep -q "<image type=\"source\"[^>]*>https://" "$metainfo"'
check "metainfo names a home page" 'grep -q "<url type=\"homepage\">https://" "$metainfo"'

icon=$(field Icon)
for n in 16 22 24 32 48 64 128 256 512; do
  file=$share/icons/hicolor/${n}x$n/apps/$icon.png
  size=$(identify -format '%wx%h' "$file" 2>/dev/null)
  check "icon $icon at ${n}x$n (got ${size:-none})" '[ "$size" = "${n}x$n" ]'
done
exit $fail
