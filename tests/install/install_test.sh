#!/usr/bin/env bash
# cmake --install into a scratch prefix: the program, its content, the
# desktop entry, the icons and the metainfo land where a desktop looks for
# them; desktop-file-validate and appstreamcli validate --no-net pass; the
# installed program answers --version. Exits 77 (skipped) without the
# validators (Debian: desktop-file-utils, appstream).
set -u
build="${1:?build folder}"
version="${2:?version}"
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
prefix=$(mktemp -d /tmp/velvane-install-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log"; rm -f "$prefix.log"; fail "cmake --install"; }
rm -f "$prefix.log"
id=com.example.VelvaneSudoku
for f in bin/velvane share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/128x128/apps/$id.png \
         share/icons/hicolor/256x256/apps/$id.png share/icons/hicolor/scalable/apps/$id.svg \
         share/velvane/content/fonts/LiberationSans-Regular.ttf share/velvane/content/fonts/ipaexg.ttf \
         share/velvane/content/images/btn043-64x64-green.png share/velvane/content/sounds/button71.mp3 \
         share/velvane/content/LICENSES.md; do
  [ -e "$prefix/$f" ] || fail "missing $f"
done
# Each icon is the size its folder says.
for s in 48 128 256; do
  got=$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/${s}x${s}/apps/$id.png" | awk '{ print $3*256+$4 "x" $7*256+$8 }')
  [ "$got" = "${s}x${s}" ] || fail "the ${s}x${s} icon is $got"
done
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
grep -q '^Categories=Game;LogicGame;$' "$prefix/share/applications/$id.desktop" || fail "Categories"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metainfo's release is not $version"
out=$(env -u DISPLAY "$prefix/bin/velvane" --version) || fail "installed velvane --version"
[ "$out" = "velvane $version" ] || fail "installed velvane --version printed '$out'"
echo "ok: installed into $prefix and validated"
