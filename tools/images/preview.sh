#!/bin/sh
# Renders the generated images enlarged into one PNG for a look.
set -e
res=$(dirname "$0")/../../src/res
out=${1:-/tmp/zevo_images.png}
convert "$res/toolbar.bmp" -scale 800% /tmp/zevo_toolbar.png
convert "$res/sort_arrows.bmp" -scale 1600% /tmp/zevo_arrows.png
for f in zevo cache_root search_results folder folder_open hidden deleted hidden_overlay; do
  convert "ico:$res/$f.ico" -background '#008080' -flatten -scale 800% /tmp/zevo_icon_$f.png 2>/dev/null || true
done
convert "ico:$res/zevo.ico[1]" -background '#008080' -flatten -scale 800% /tmp/zevo_icon_zevo32.png
convert "$res/splitter.cur" -background '#008080' -flatten -scale 800% /tmp/zevo_cursor.png
convert /tmp/zevo_toolbar.png \( /tmp/zevo_arrows.png /tmp/zevo_icon_*.png /tmp/zevo_cursor.png +append \) -background '#408040' -append "$out"
echo "$out"
