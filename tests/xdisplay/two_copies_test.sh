#!/usr/bin/env bash
# Two copies of the program at once under a window manager (on_xvfb.sh --window-manager): the
# second main window goes where the window manager finds room beside the first, and each main
# window, its frame included, lies whole on the screen, measured where the window system has it
# (the window's place on the screen less the frame's extents the window manager gives it). A
# screenshot of the screen with both stays in the folder given.
#
# A window's place is read with xwininfo: "xdotool getwindowgeometry" adds the window's offset
# inside its frame to its place once more (a window at 1,279 in a frame with a 1-pixel border and
# a 20-pixel title bar reads 2,299), which puts the bottom of a window lying whole on the screen
# past the screen's edge.
#
#   on_xvfb.sh --window-manager two_copies_test.sh <program> <folder for the screenshot>
set -euo pipefail

program=$1
shots=$2
mkdir -p "$shots"
rm -f "$shots"/two-copies*.png

[ -n "${DISPLAY:-}" ] || { echo "two copies: no DISPLAY (run it through on_xvfb.sh)" >&2; exit 1; }
for tool in xdotool xwininfo xprop import; do
  command -v "$tool" >/dev/null || { echo "two copies: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { echo "two copies: no window manager (run it through on_xvfb.sh --window-manager)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/zeltan-two-XXXXXX")
program_pid=""
first_pid=""
cleanup() {
  local status=$?
  set +e
  for pid in "$first_pid" "$program_pid"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  if [ $status -ne 0 ] && [ -s "$work/program.err" ]; then
    echo "--- program.err ---" >&2
    tail -n 40 "$work/program.err" >&2
  fi
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "two copies: $*" >&2
  import -window root "png:$shots/two-copies-failure.png" || true
  exit 1
}

read -r screen_w screen_h < <(xwininfo -root | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w, h }')

# main_window <pid>: the shown, framed main window of the copy with that process: its window named
# ZELTAN no smaller than the smallest main window (the splash before it has the name too).
main_window() {
  local id
  for id in $(xdotool search --all --pid "$1" --name '^ZELTAN$' 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | awk '/Map State: IsViewable/ { v = 1 } /^  Width:/ { w = $2 } /^  Height:/ { h = $2 }
      END { exit !(v && w >= 700 && h >= 480) }' &&
      xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= ' && { echo "$id"; return 0; }
  done
  return 1
}
# outer <pid>: "x y width height" of that copy's main window on the screen, the frame included.
outer() {
  local id info left=0 right=0 top=0 bottom=0
  id=$(main_window "$1") || { echo "none"; return 0; }
  info=$(xwininfo -id "$id")
  IFS=', ' read -r left right top bottom <<<"$(xprop -id "$id" _NET_FRAME_EXTENTS | grep -o '[0-9]\+, [0-9]\+, [0-9]\+, [0-9]\+')"
  awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" '
    /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /^  Width:/ { w = $2 } /^  Height:/ { h = $2 }
    END { print x - l, y - t, w + l + r, h + t + b }' <<<"$info"
}
# at_rest <pid>: that copy's main window is shown and framed, and on the same place as on the two
# looks before: the window manager and the program are done with it.
declare -A rest_place rest_looks
at_rest() {
  local now
  now=$(outer "$1")
  if [ "$now" != none ] && [ "$now" = "${rest_place[$1]:-}" ]; then
    rest_looks[$1]=$((${rest_looks[$1]:-0} + 1))
  else
    rest_looks[$1]=0
  fi
  rest_place[$1]=$now
  [ "${rest_looks[$1]}" -ge 2 ]
}
first_at_rest() { at_rest "$first_pid"; }
second_at_rest() { at_rest "$program_pid"; }
# whole <pid> <which>: that copy's main window, frame and all, lies on the screen.
whole() {
  local x y w h
  read -r x y w h <<<"$(outer "$1")"
  [ "$x" != none ] || fail "the $2 main window is gone"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] && [ $((y + h)) -le "$screen_h" ] ||
    fail "the $2 main window's frame lies at $x,$y ${w}x$h, past the edge of the ${screen_w}x$screen_h screen"
}

# shellcheck source=program.sh
. "$(dirname "$0")/program.sh"

# The first copy, then the second, each with the same home and data folder, as a user starts them.
start_program
first_pid=$program_pid
wait_for 180 "the first main window framed and at rest" first_at_rest
start_program
wait_for 180 "the second main window framed and at rest" second_at_rest
import -window root "png:$shots/two-copies.png"
whole "$first_pid" first
whole "$program_pid" second
[ "$(outer "$first_pid")" != "$(outer "$program_pid")" ] || fail "the second main window lies on the first"
echo "two copies: first at $(outer "$first_pid"), second at $(outer "$program_pid") on ${screen_w}x$screen_h"
