#!/usr/bin/env bash
# The main window on a small screen: started under a private Xvfb of 800x600 (on_xvfb.sh with
# XVFB_SCREEN), first without a window manager, then under openbox, which frames it. Each time the
# window, its frame included, lies inside the screen, so that its lower part and its buttons can be
# reached; a screenshot of each stays in the folder given. In the framed window, with the sample
# case open: the welcome page has no horizontal scroll bar, the results of Update Results are
# pictured, the Model Formulation panel is as high after the Results panel as before, and the wind
# constraint page's note ends inside the window.
#
#   XVFB_SCREEN=800x600x24 on_xvfb.sh small_screen_test.sh <program> <folder for the screenshots>
set -euo pipefail

program=$1
shots=$2
mkdir -p "$shots"
rm -f "$shots"/small-*.png

[ -n "${DISPLAY:-}" ] || { echo "small screen: no DISPLAY (run it through on_xvfb.sh)" >&2; exit 1; }
for tool in xdotool xwininfo xprop import convert compare openbox; do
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

# What a timeout of wait_for adds to its message.
wait_context() { echo " (the window lies at $(outer))"; }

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
# at_rest_inside [framed]: the window lies inside the screen, and on the same place as on the two
# looks before: the window manager and the program are done with it.
rest_place="" rest_looks=0
at_rest_inside() {
  local now
  now=$(outer)
  if inside "$@" && [ "$now" = "$rest_place" ]; then rest_looks=$((rest_looks + 1)); else rest_looks=0; fi
  rest_place=$now
  [ "$rest_looks" -ge 2 ]
}
# The main window has the keyboard (the X focus is on it).
main_has_keyboard() {
  local id
  id=$(main_window) && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ]
}

# shellcheck source=program.sh
. "$(dirname "$0")/program.sh"

# No window manager: the window opens as large as the screen.
start_program
wait_for 180 "the main window" main_window >/dev/null
wait_for 60 "the main window inside the screen and at rest" at_rest_inside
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
cp "$(dirname "$program")/samples/Sample.zeltan" "$root/data/Sample.zeltan"
start_program "$root/data/Sample.zeltan"
wait_for 180 "the main window under openbox" main_window >/dev/null
rest_place="" rest_looks=0
wait_for 60 "the framed main window inside the screen and at rest" at_rest_inside framed
import -window root "png:$shots/small-framed.png"

# What the user reads in the framed window, by its inner area (ix, iy, iw, ih on the screen).
read -r ix iy iw ih < <(xwininfo -id "$(main_window)" | awk '/Absolute upper-left X:/ { x = $4 }
  /Absolute upper-left Y:/ { y = $4 } /^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print x, y, w, h }')
grab() { import -window root "png:$work/screen.png"; }
# pixel_is <x> <y> <r,g,b>: the colour of a pixel of the inner area.
pixel_is() {
  grab || return 1
  [ "$(convert "$work/screen.png" -format "%[fx:int(255*p{$((ix + $1)),$((iy + $2))}.r)],%[fx:int(255*p{$((ix + $1)),$((iy + $2))}.g)],%[fx:int(255*p{$((ix + $1)),$((iy + $2))}.b)]" info:)" = "$3" ]
}
click() { xdotool mousemove $((ix + $1)) $((iy + $2)) click 1; }
# crop <file> <w> <h> <x> <y>: a part of the inner area from the last grab.
crop() { convert "$work/screen.png" -crop "$2x$3+$((ix + $4))+$((iy + $5))" +repage "png:$1"; }
same_strip() { grab && crop "$work/strip.png" 6 $((ih - 94)) 1 90 && [ "$(compare -metric AE "$work/strip-start.png" "$work/strip.png" null: 2>&1)" = 0 ]; }
# The program's shown windows, one id a line.
shown_windows() { xdotool search --onlyvisible --class zeltan 2>/dev/null | sort; }
# The run report: a window of the program of the report's size (640x480) that was not shown before
# the click (ids in before); a tool tip of the button is a new window too.
report_window() {
  local id
  for id in $(comm -13 <(echo "$before") <(shown_windows)); do
    xwininfo -id "$id" 2>/dev/null | grep -q '^  Width: 640$' && xwininfo -id "$id" 2>/dev/null |
      grep -q '^  Height: 480$' && { echo "$id"; return 0; }
  done
  return 1
}
report_up() { report_window >/dev/null; }
no_report() { ! report_up; }
# Esc to the run report once it has the keyboard (never to another window), again after each three
# seconds that it stays.
close_report() {
  local end=$((SECONDS + 60)) again id
  while id=$(report_window); do
    [ $SECONDS -lt $end ] || fail "timed out waiting for the run report closed"
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended while waiting for the run report closed"
    if [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ]; then
      xdotool key Escape
      again=$((SECONDS + 3))
      while report_up && [ $SECONDS -lt $again ]; do sleep 0.25; done
    else
      sleep 0.25
    fi
  done
}
# steady <command...>: the command holds on this look and the two before (the screen has settled);
# wait_steady <seconds> <description> <command...>: waits for that.
steady_looks=0
steady() {
  if "$@"; then steady_looks=$((steady_looks + 1)); else steady_looks=0; fi
  [ "$steady_looks" -ge 3 ]
}
wait_steady() {
  local limit=$1 what=$2
  shift 2
  steady_looks=0
  wait_for "$limit" "$what" steady "$@"
}
# The active child window's close box is shown whole: its title bar's green goes on right of the
# box (a window wider than the client area is cut by the area's scroll bar at the box).
close_box_whole() {
  grab || return 1
  convert "$work/screen.png" -crop "${iw}x1+$ix+$((iy + 108))" +repage -depth 8 txt:- |
    awk -F'[,: ]+' 'NR > 1 { if ($0 ~ /#008000/) g = $1; if ($0 ~ /#3C5038/) b = $1 } END { exit !(b > 0 && g > b) }'
}

# The welcome page's text lies inside the window: no horizontal scroll bar along its bottom (a row
# of the page there that is mostly not white).
grab
bar=$(convert "$work/screen.png" -crop "$((iw - 260))x18+$((ix + 230))+$((iy + ih - 21))" +repage -depth 8 txt:- |
  awk -F'[,: ]+' 'NR > 1 && $0 !~ /#FFFFFF/ { n[$2]++ } END { m = 0; for (r in n) if (n[r] > m) m = n[r]; print m }')
[ "$bar" -lt $(((iw - 260) / 2)) ] || fail "the welcome page shows a horizontal scroll bar ($bar of $((iw - 260)) pixels of a row)"

# The side bar as it starts: the panels' left edges from the Info header down.
crop "$work/strip-start.png" 6 $((ih - 94)) 1 90
# The Results panel, Show, Update Results; the run report (a second window of the program) closed
# with Esc: the values are drawn in full (a picture for someone to look at), and the window lies
# in the client area.
click 99 512
wait_for 30 "the Results panel" pixel_is 99 147 94,170,76
click 99 225
wait_for 60 "the results window" pixel_is 300 110 0,128,0
before=$(shown_windows)
click 282 150
wait_for 300 "the run report" report_up
close_report
wait_for 60 "no run report" no_report
wait_steady 60 "the results window's close box shown whole (a window wider than the client area has it cut by the area's scroll bar)" close_box_whole
import -window root "png:$shots/small-results.png"
# Model Formulation again: the side bar is as it started, the panel as high as it was.
click 99 125
wait_for 30 "the Model Formulation panel as high as at the start" same_strip

# The wind constraint page, reached from the tree by its first letters: its red note ends inside
# the window (dark red pixels, none at the right edge), and the window, close box and all, lies in
# the client area.
# The keys go where the X focus is: to the main window, once the window manager has given it back.
wait_for 60 "the main window with the keyboard" main_has_keyboard
click 99 300
xdotool type --delay 100 Annual
xdotool key Return
note_right() {
  grab || return 1
  convert "$work/screen.png" -crop "$((iw - 200))x60+$((ix + 200))+$((iy + 150))" +repage -depth 8 txt:- |
    awk -F'[(),: ]+' 'NR > 1 && $4 > 90 && $5 < 60 && $6 < 60 { n++; if ($2 > r) r = $2 } END { if (n > 50) print r + 200 }'
}
# The note's right end, the same on this look and the two before (the page laid out).
right="" right_looks=0
note_settled() {
  local now
  now=$(note_right)
  if [ -n "$now" ] && [ "$now" = "$right" ]; then right_looks=$((right_looks + 1)); else right_looks=0; fi
  right=$now
  [ "$right_looks" -ge 2 ]
}
wait_for 60 "the wind page's note, laid out" note_settled
import -window root "png:$shots/small-wind.png"
[ "$right" -lt $((iw - 8)) ] || fail "the wind page's note reaches the window's right edge (x $right of $iw)"
close_box_whole || fail "the constraint window is wider than the client area: its close box and its note are cut"
end_program

if [ -s "$work/program.err" ]; then
  echo "small screen: the program wrote to its error stream:" >&2
  head -n 40 "$work/program.err" >&2
  exit 1
fi
echo "small screen: the main window lies inside the 800x600 screen, with and without a window manager's frame"
