#!/usr/bin/env bash
# The program on a real X server: started under a private Xvfb with the xcb platform, driven with
# xdotool, the screen read back as the server shows it and the pop-ups checked for their drawing.
#
#   xdisplay_test.sh <program> <folder for the screenshots>
#
# The screen is read with ImageMagick's import (a GetImage of the root window), which gives what
# the server displays. xwd is not used for the checks: the program's windows carry a colormap other
# than the screen's default one, which sends xwd down its multi-visual path; there a window lying
# wholly inside another window of the program is read through that outer window, whose hidden
# parts the server hands out as black, so xwd shows such pop-ups black although they are drawn.
#
# Every step waits by polling (window names, pixels) with a generous limit, never on a fixed sleep
# alone; Xvfb and the program are ended on every way out.
set -euo pipefail

program=$1
shots=$2
mkdir -p "$shots"

for tool in Xvfb xdotool xwininfo import convert; do
  command -v "$tool" >/dev/null || { echo "xdisplay: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zeltan-xdisplay-XXXXXX")
xvfb_pid=""
program_pid=""
cleanup() {
  local status=$?
  set +e
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  if [ $status -ne 0 ] && [ -s "$work/program.log" ]; then
    echo "--- program output ---" >&2
    tail -n 40 "$work/program.log" >&2
  fi
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "xdisplay: $*" >&2
  shot "failure" || true
  exit 1
}

# A private display: Xvfb picks a free number and writes it to the descriptor.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "xdisplay: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "xdisplay: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# shot <name>: the whole screen as the server shows it, into the screenshot folder.
shot() {
  import -window root "png:$shots/$1.png"
}

# wait_for <seconds> <description> <command...>: polls the command until it succeeds.
wait_for() {
  local limit=$1 what=$2
  shift 2
  local end=$((SECONDS + limit))
  until "$@"; do
    [ $SECONDS -lt $end ] || fail "timed out waiting for $what"
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended while waiting for $what"
    sleep 0.25
  done
}

# windows <name>: the geometries "WxH+X+Y" of the program's top-level windows named exactly name,
# top-most first.
windows() {
  xwininfo -root -children | awk -v key="\"$1\": (\"zeltan\"" '
    index($0, key) && match($0, /[0-9]+x[0-9]+[+-][0-9]+[+-][0-9]+/) { print substr($0, RSTART, RLENGTH) }'
}
# The first of them at least (or, with "below", less than) $2 pixels wide: the splash and the
# pop-ups share the main window's name.
geometry_of() {
  windows "$1" | awk -F'[x+]' -v w="${2:-0}" -v mode="${3:-atleast}" '
    (mode == "atleast" && $1 + 0 >= w + 0) || (mode == "below" && $1 + 0 < w + 0) { print; exit }'
}
has_window() { [ -n "$(geometry_of "$@")" ]; }

# pixel <x> <y> [file]: the colour "r,g,b" of a screen pixel.
pixel() {
  local file=${3:-$work/screen.png}
  convert "$file" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}
grab() { import -window root "png:$work/screen.png"; }
pixel_is() { grab && [ "$(pixel "$1" "$2")" = "$3" ]; }

# drawn <name> <geometry>: the screen area holds a drawn pop-up with items: mostly light with dark
# text in it, not the black of an undrawn window. Saves the area for someone to look at.
drawn_stats() {
  convert "$work/screen.png" -crop "$1" +repage -colorspace Gray \
    -format "%[fx:mean] %[fx:w*h]" info:
}
dark_pixels() {
  convert "$work/screen.png" -crop "$1" +repage -colorspace Gray -threshold 35% -negate \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}
is_drawn() {
  grab || return 1
  local mean dark
  read -r mean _ <<<"$(drawn_stats "$1")"
  dark=$(dark_pixels "$1")
  awk -v m="$mean" -v d="$dark" 'BEGIN { exit !(m > 0.5 && d >= 40) }'
}
check_drawn() {
  local name=$1 geometry=$2
  wait_for 60 "$name drawn" is_drawn "$geometry"
  convert "$work/screen.png" -crop "$geometry" +repage "png:$shots/$name.png"
}

root="$work/root"
mkdir -p "$root"/{home,config,share,cache,runtime,data}
chmod 700 "$root/runtime"
HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/share" XDG_CACHE_HOME="$root/cache" \
  XDG_RUNTIME_DIR="$root/runtime" ZELTAN_DATA="$root/data" QT_QPA_PLATFORM=xcb LC_ALL=C LANG=C \
  "$program" >"$work/program.log" 2>&1 &
program_pid=$!

# The main window fills its place once the splash has gone; its set-up button is drawn.
wait_for 180 "the main window" has_window ZELTAN 800
wait_for 60 "the set-up button" pixel_is 97 190 34,44,128
shot main

# File > New is where the program starts. The set-up window, technology 1 ticked, Electric.
xdotool mousemove 97 190 click 1
wait_for 60 "the set-up window" pixel_is 579 303 212,208,200
xdotool mousemove 241 309 click 1
wait_for 30 "technology 1 ticked" pixel_is 239 314 40,170,40
xdotool mousemove 579 303 click 1
wait_for 60 "the Electric table" has_window "Electric power"
electric=$(geometry_of "Electric power" 0)
IFS='x+' read -r _ _ ex ey <<<"$electric"

# A click on the first cell opens the load picker, a modal window shown from the table's own
# modal loop. Its items must be drawn.
wait_for 60 "the Electric table drawn" is_drawn "$electric"
xdotool mousemove $((ex + 114)) $((ey + 49)) click 1
wait_for 60 "the load picker" has_window ZELTAN 800 below
check_drawn picker "$(geometry_of ZELTAN 800 below)"
shot picker-screen

echo "xdisplay: the pop-ups are drawn"
