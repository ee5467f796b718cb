#!/usr/bin/env bash
# The main window on a small screen: started under a private Xvfb of 800x600 (on_xvfb.sh with
# XVFB_SCREEN), first without a window manager, then under openbox, which frames it. Each time the
# window, its frame included, lies inside the screen, so that its lower part and its buttons can be
# reached; a screenshot of each stays in the folder given.
#
#   XVFB_SCREEN=800x600x24 on_xvfb.sh small_screen_test.sh <program> <folder for the screenshots>
set -euo pipefail

program=$1
shots=$2
mkdir -p "$shots"
rm -f "$shots"/small-*.png

[ -n "${DISPLAY:-}" ] || { echo "small screen: no DISPLAY (run it through on_xvfb.sh)" >&2; exit 1; }
for tool in xdotool xwininfo xprop import openbox; do
  command -v "$tool" >/dev/null || { echo "small screen: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zeltan-small-XXXXXX")
program_pid=""
wm_pid=""
cleanup() {
  local status=$?
  set +e
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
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
  echo "small screen: $*" >&2
  import -window root "png:$shots/small-failure.png" || true
  exit 1
}

# wait_for <seconds> <description> <command...>: polls the command until it succeeds.
wait_for() {
  local limit=$1 what=$2
  shift 2
  local end=$((SECONDS + limit))
  until "$@"; do
    [ $SECONDS -lt $end ] || fail "timed out waiting for $what (the window lies at $(outer))"
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended while waiting for $what"
    sleep 0.25
  done
}

read -r screen_w screen_h < <(xwininfo -root | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w, h }')

# The main window: the program's shown top-level window named ZELTAN.
main_window() {
  local id
  for id in $(xdotool search --name '^ZELTAN$' 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && xprop -id "$id" WM_CLASS 2>/dev/null |
      grep -q '"zeltan"' && { echo "$id"; return 0; }
  done
  return 1
}
# outer: "x y width height" of the main window on the screen, the window manager's frame included.
outer() {
  local id info left=0 right=0 top=0 bottom=0
  id=$(main_window) || { echo "none"; return 0; }
  info=$(xwininfo -id "$id")
  if extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9]\+, [0-9]\+, [0-9]\+, [0-9]\+'); then
    IFS=', ' read -r left right top bottom <<<"$extents"
  fi
  awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" '
    /Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
    /^  Width:/ { w = $2 } /^  Height:/ { h = $2 }
    END { print x - l, y - t, w + l + r, h + t + b }' <<<"$info"
}
# Whether the window, with its frame (when framed is given, once it has one), lies in the screen
# and is larger than the smallest main window.
inside() {
  local x y w h
  read -r x y w h <<<"$(outer)"
  [ "$x" != "none" ] || return 1
  if [ "${1:-}" = framed ]; then
    xprop -id "$(main_window)" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= ' || return 1
  fi
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$screen_w" ] && [ $((y + h)) -le "$screen_h" ] &&
    [ "$w" -ge 700 ] && [ "$h" -ge 480 ]
}

# shellcheck source=program.sh
. "$(dirname "$0")/program.sh"

# No window manager: the window opens as large as the screen.
start_program
wait_for 180 "the main window" main_window
wait_for 60 "the main window inside the screen" inside
sleep 1
inside || fail "the main window left the screen: $(outer)"
import -window root "png:$shots/small-bare.png"
end_program

# Under openbox, which frames the window and places it: the frame fits in too.
HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache" openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
end=$((SECONDS + 60))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  [ $SECONDS -lt $end ] || fail "openbox did not start"
  sleep 0.25
done
start_program
wait_for 180 "the main window under openbox" main_window
wait_for 60 "the framed main window inside the screen" inside framed
sleep 1
inside framed || fail "the framed main window left the screen: $(outer)"
import -window root "png:$shots/small-framed.png"
end_program

if [ -s "$work/program.err" ]; then
  echo "small screen: the program wrote to its error stream:" >&2
  head -n 40 "$work/program.err" >&2
  exit 1
fi
echo "small screen: the main window lies inside the 800x600 screen, with and without a window manager's frame"
