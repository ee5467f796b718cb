#!/usr/bin/env bash
# The build's drawing of the pictures stops when this machine lacks a face the pictures' text is
# drawn in, instead of baking fontconfig's fallback into the program; with the faces, it draws.
# Each case gives the drawing tool a font folder of its own (a fontconfig file of the case).
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
font() {
  local f
  f=$(find /usr/share/fonts -name "$1" -print -quit)
  [ -n "$f" ] || { echo "the font file $1 is not on this machine" >&2; exit 1; }
  echo "$f"
}

# case <name> <expected: draws|a face named in the error> <font files...>
bad=0
case_() {
  local name=$1 expect=$2; shift 2
  local dir=$work/$name
  mkdir -p "$dir/fonts" "$dir/cache"
  for f in "$@"; do ln -s "$(font "$f")" "$dir/fonts/"; done
  printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
    "$dir/fonts" "$dir/cache" > "$dir/fonts.conf"
  set +e
  out=$(FONTCONFIG_FILE=$dir/fonts.conf QT_QPA_PLATFORM=offscreen "$tool" "$dir/pictures.bin" 2>&1)
  rc=$?
  set -e
  if [ "$expect" = draws ]; then
    if [ $rc -ne 0 ] || [ ! -s "$dir/pictures.bin" ]; then echo "$name: did not draw ($rc): $out"; bad=1; fi
  elif [ $rc -eq 0 ] || [ -e "$dir/pictures.bin" ] || ! grep -qF "$expect" <<< "$out"; then
    echo "$name: expected a stop naming '$expect', got $rc: $out"; bad=1
  fi
}

all=(DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSerif-Italic.ttf)
case_ all-faces draws "${all[@]}"
# Upright serif only: a slant made from it is another face.
case_ no-serif-italic "DejaVu Serif 13 pt italic" DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSerif.ttf
# The bold title would be thickened from the regular face.
case_ no-sans-bold "DejaVu Sans 40 pt bold" DejaVuSans.ttf DejaVuSerif-Italic.ttf
# Another family in place of the sans.
case_ no-sans "DejaVu Sans 11 pt" DejaVuSerif.ttf DejaVuSerif-Italic.ttf DejaVuSansMono.ttf
[ $bad -eq 0 ] && echo "4 cases passed"
exit $bad
