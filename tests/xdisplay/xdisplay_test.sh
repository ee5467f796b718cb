#!/usr/bin/env bash
# The program on a real X server: started under a private Xvfb with the xcb platform, driven with
# xdotool, the screen read back as the server shows it and the pop-ups checked for their drawing.
#
#   on_xvfb.sh xdisplay_test.sh <program> <folder for the screenshots>
#
# on_xvfb.sh gives it a private Xvfb (DISPLAY) and ends that server on every way out.
#
# The screen is read with ImageMagick's import (a GetImage of the root window), which gives what
# the server displays. xwd is not used for the checks: the program's windows carry a colormap other
# than the screen's default one, which sends xwd down its multi-visual path; there a window lying
# wholly inside another window of the program is read through that outer window, whose hidden
# parts the server hands out as black, so xwd shows such pop-ups black although they are drawn.
#
# Every step waits by polling (window names, pixels) with a generous limit, never on a fixed sleep
# alone; the program is ended on every way out.
#
# The program writes nothing to the terminal's error stream on its way: each line there (a Qt
# warning, a stray debugging line) fails the test.
set -euo pipefail

program=$1
shots=$2
mkdir -p "$shots"
rm -f "$shots"/*.png

[ -n "${DISPLAY:-}" ] || { echo "xdisplay: no DISPLAY (run it through on_xvfb.sh)" >&2; exit 1; }
for tool in xdotool xwininfo import convert; do
  command -v "$tool" >/dev/null || { echo "xdisplay: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zeltan-xdisplay-XXXXXX")
program_pid=""
cleanup() {
  local status=$?
  set +e
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  if [ $status -ne 0 ]; then
    for log in program.log program.err; do
      [ -s "$work/$log" ] || continue
      echo "--- $log ---" >&2
      tail -n 40 "$work/$log" >&2
    done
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

# shot <name>: the whole screen as the server shows it, into the screenshot folder.
shot() {
  import -window root "png:$shots/$1.png"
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
not() { ! "$@"; }
# escape_closes <seconds> <description> <window name>: Esc until the window named is gone. A file
# dialog is mapped before it has the keyboard, so on a loaded machine the first Esc may reach no
# window; it is pressed again after each three seconds that the dialog stays.
escape_closes() {
  local limit=$1 what=$2 name=$3
  local end=$((SECONDS + limit))
  while has_window "$name"; do
    [ $SECONDS -lt $end ] || fail "timed out waiting for $what"
    xdotool key Escape
    local again=$((SECONDS + 3))
    while has_window "$name" && [ $SECONDS -lt $again ]; do sleep 0.25; done
  done
}

# The row of the input tree that is selected (drawn in the selection blue), as a screen y; empty
# when none is. The tree's rows lie in the column x = 100 between y = 285 and 505.
tree_selection() {
  grab || return 0
  convert "$work/screen.png" -crop 1x220+100+285 +repage -depth 8 txt:- |
    awk -F'[(), :]+' 'NR > 1 && $3 < 80 && $4 > 110 && $4 < 170 && $5 > 170 { if (f == "") f = $2; l = $2 }
                      END { if (f != "") print 285 + int((f + l) / 2) }'
}
tree_selection_at() {
  local y
  y=$(tree_selection)
  [ -n "$y" ] && [ $((y - $1)) -le 10 ] && [ $(($1 - y)) -le 10 ]
}
has_tree_selection() { [ -n "$(tree_selection)" ]; }
click_tree_selection() {
  local y
  wait_for 30 "a selected node" has_tree_selection
  y=$(tree_selection)
  xdotool mousemove 100 "$y" click 1
}

# The screen into $work/screen.png; pixel <x> <y>: the colour "r,g,b" of one of its pixels.
grab() { import -window root "png:$work/screen.png"; }
pixel() {
  convert "$work/screen.png" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}
pixel_is() { grab && [ "$(pixel "$1" "$2")" = "$3" ]; }

# is_drawn <geometry>: the screen area holds a drawn window with items: mostly light, with dark
# text in it, not the black of an undrawn window.
is_drawn() {
  grab || return 1
  local mean dark
  mean=$(convert "$work/screen.png" -crop "$1" +repage -colorspace Gray -format "%[fx:mean]" info:)
  dark=$(convert "$work/screen.png" -crop "$1" +repage -colorspace Gray -threshold 35% -negate \
           -format "%[fx:int(mean*w*h+0.5)]" info:)
  awk -v m="$mean" -v d="$dark" 'BEGIN { exit !(m > 0.5 && d >= 40) }'
}
# drawn_at <command...>: the area whose geometry the command gives, asked on each look (a window is
# placed or sized after it is mapped), is drawn; drawn_geometry is that area.
drawn_at() {
  drawn_geometry=$("$@") && [ -n "$drawn_geometry" ] && is_drawn "$drawn_geometry"
}
# window_drawn <name> [width] [atleast|below]: the window that geometry_of finds is drawn.
window_drawn() { drawn_at geometry_of "$@"; }
# check_drawn <name> <command...>: waits for the area that the command gives to be drawn and saves
# it for someone to look at.
check_drawn() {
  local name=$1
  shift
  wait_for 60 "$name drawn" drawn_at "$@"
  convert "$work/screen.png" -crop "$drawn_geometry" +repage "png:$shots/$name.png"
}

# shellcheck source=program.sh
. "$(dirname "$0")/program.sh"
start_program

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

# A click on the first cell opens the load picker, a modal window shown from the table's own
# modal loop. Its items must be drawn. The table is clicked where it was drawn on the last look:
# the window may still be placed after it is mapped.
wait_for 60 "the Electric table drawn" window_drawn "Electric power" 0
IFS='x+' read -r _ _ ex ey <<<"$drawn_geometry"
xdotool mousemove $((ex + 114)) $((ey + 49)) click 1
wait_for 60 "the load picker" has_window ZELTAN 800 below
check_drawn picker geometry_of ZELTAN 800 below
shot picker-screen
# Centralised load 1 for the steam turbine in the residential sector, OK; Esc closes the table.
IFS='x+' read -r _ _ px py <<<"$drawn_geometry"
xdotool mousemove $((px + 65)) $((py + 22)) click 1
xdotool mousemove $((px + 210)) $((py + 22)) click 1
xdotool mousemove $((px + 275)) $((py + 298)) click 1
wait_for 60 "the picker closed" not has_window ZELTAN 800 below
xdotool key Escape
wait_for 60 "the Electric table closed" not has_window "Electric power"

# The input tree by keys: from its first node down to the fuel bounds, whose dialog is modal and
# whose fuel box opens its own drop-down list.
xdotool mousemove 97 299 click 1
wait_for 30 "the first node selected" tree_selection_at 299
xdotool key --delay 60 Down Down Down Down Down Down Down Down Down Down Down Down Down \
  Down Down Down Down Down Right Down Down Down
click_tree_selection
wait_for 60 "the fuel bounds dialog" has_window "Lower and upper fuel bounds"
wait_for 60 "the fuel bounds dialog drawn" window_drawn "Lower and upper fuel bounds"
IFS='x+' read -r _ _ fx fy <<<"$drawn_geometry"
xdotool mousemove $((fx + 249)) $((fy + 30)) click 1
wait_for 60 "the fuel drop-down" has_window ZELTAN 800 below
check_drawn fuel-dropdown geometry_of ZELTAN 800 below
shot fuel-dropdown-screen
xdotool key Escape
wait_for 60 "the fuel drop-down closed" not has_window ZELTAN 800 below
xdotool key Escape
wait_for 60 "the fuel bounds dialog closed" not has_window "Lower and upper fuel bounds"

# The demands of the electric loads: the dialog opens on the load just assigned; the right button
# on a cell of its grid opens the Copy/Paste menu.
xdotool key --delay 60 Down Down Right Down Right Down
click_tree_selection
demand="Demands for LDCs of electric power"
wait_for 60 "the demand dialog" has_window "$demand"
# The grid's cell is white, at the dialog's place on this look (dx, dy).
demand_grid() {
  IFS='x+' read -r _ _ dx dy <<<"$(geometry_of "$demand")" && [ -n "$dy" ] &&
    pixel_is $((dx + 272)) $((dy + 117)) 255,255,255
}
wait_for 60 "the demand grid" demand_grid
xdotool mousemove $((dx + 272)) $((dy + 117)) click 3
wait_for 60 "the menu of the demand grid" has_window ZELTAN 800 below
check_drawn demand-menu geometry_of ZELTAN 800 below
shot demand-menu-screen
xdotool key Escape
wait_for 60 "the menu closed" not has_window ZELTAN 800 below
xdotool key Escape
wait_for 60 "the demand dialog closed" not has_window "$demand"

# The data maker, a modeless window, stays drawn while a modal dialog is up. It is moved to the
# right edge, clear of the input tree and of the dialog; its part on the screen is checked.
xdotool mousemove 20 265 click 1
wait_for 60 "the data maker" has_window "Data Maker"
xdotool windowmove "$(xdotool search --onlyvisible --name '^Data Maker$' | head -n1)" 930 300
maker_part=350x578+930+300
wait_for 60 "the data maker moved" bash -c "xwininfo -root -children | grep -q '\"Data Maker\".*+930+300'"
wait_for 60 "the data maker drawn" is_drawn "$maker_part"
click_tree_selection
wait_for 60 "the demand dialog again" has_window "$demand"
wait_for 60 "the demand dialog drawn" window_drawn "$demand"
check_drawn data-maker-under-dialog echo "$maker_part"
shot data-maker-screen

end_program

# The sample case solved: Results > Show opens the results window, whose Update Results button is
# drawn disabled while the model runs; the run report comes up when it has ended.
sample="$work/Sample.zeltan"
cp "${ZELTAN_PROGRAM_DIR:-$(dirname "$program")}/samples/Sample.zeltan" "$sample"
start_program "$sample"
wait_for 180 "the main window with the sample" has_window ZELTAN 800
wait_for 60 "the set-up button" pixel_is 97 190 34,44,128

# Tab from the welcome page: each stop shows that it has the keyboard (the Info panel's caption, the
# set-up button, the data maker's button, the book's check box), the fifth is the input tree, whose
# Down key then moves on from its first node.
area_changed() {
  grab || return 1
  convert "$work/screen.png" -crop "$1" +repage "png:$work/after.png"
  ! compare -metric AE "$work/before.png" "$work/after.png" null: 2>/dev/null
}
tab_shows() {
  grab && convert "$work/screen.png" -crop "$2" +repage "png:$work/before.png"
  xdotool key Tab
  wait_for 30 "$1 showing the keyboard" area_changed "$2"
}
xdotool mousemove 600 40 click 1
tab_shows "the Info panel's caption" 190x19+8+97
tab_shows "the set-up button" 41x57+76+158
tab_shows "the data maker's button" 30x24+6+255
tab_shows "the book's check box" 140x20+50+257
tab_shows "the input tree" 170x20+8+289
shot tab-to-tree
xdotool key Down
wait_for 30 "the tree's second row selected by the keyboard" tree_selection_at 317
xdotool mousemove 100 513 click 1
wait_for 30 "the Results panel" pixel_is 100 146 97,172,79
wait_for 30 "its Show button" pixel_is 100 220 89,96,159
xdotool mousemove 100 220 click 1
wait_for 60 "the results window" pixel_is 300 110 0,128,0
xdotool mousemove 282 150 click 1
# The run report's caption is blank: its title bar names the program. It is the program's window
# of the report's size.
run_report() { windows ZELTAN | grep -m1 '^640x480+'; }
wait_for 300 "the run report" run_report >/dev/null
check_drawn run-report run_report
shot run-report-screen
xdotool key Escape
wait_for 60 "the run report closed" not run_report
end_program

# The main window made low and tall again shows what it showed at the start: the side bar's panels
# and tree as they were, the welcome page without scroll bars. Then three child windows: with Ctrl
# held, each Tab shows the child it marks (framed) in place of the active one, and letting go of
# Ctrl activates it. The marking frame tints the area, so a child is told by pixels alike or not.
alike() { [ "$(pixel "$1" "$2")" = "$(pixel "$3" "$4")" ]; }
# The set-up window has a button face at (579, 303) and white at (500, 400); the investment costs
# the same beige at (579, 303), (500, 400) and (300, 600); the fuel costs white at the first two
# and beige at the third.
investment_shown() { grab && alike 579 303 500 400 && alike 500 400 300 600; }
fuel_shown() { grab && alike 579 303 500 400 && ! alike 500 400 300 600; }
start_program
wait_for 180 "the main window to resize" has_window ZELTAN 800
wait_for 60 "the set-up button" pixel_is 97 190 34,44,128
xdotool mousemove 1200 1000
main_window=$(xdotool search --onlyvisible --name '^ZELTAN$' | head -n1)
# still_part <file>: the main window's area of the screen grabbed, less the welcome page's moving
# texts (its rows and, on the right, its panel), which move for as long as the page shows.
still_part() {
  convert "$work/screen.png" -crop 1024x740+0+0 +repage -fill black \
    -draw "rectangle 205,85 1023,200" -draw "rectangle 500,175 1023,500" "png:$1"
}
# The window at rest (no hover look left from the pointer): two grabs alike.
at_rest() {
  grab || return 1
  still_part "$work/now.png"
  local same=1
  [ -f "$work/start.png" ] && [ "$(compare -metric AE "$work/start.png" "$work/now.png" null: 2>&1)" = 0 ] && same=0
  mv "$work/now.png" "$work/start.png"
  return $same
}
wait_for 30 "the main window at rest" at_rest
xdotool windowsize "$main_window" 700 480
wait_for 30 "the main window at 700x480" has_window ZELTAN 700
wait_for 30 "the Results header at the low bar's bottom" pixel_is 100 467 222,238,215
xdotool windowsize "$main_window" 1024 740
as_at_start() { grab && still_part "$work/area.png" && [ "$(compare -metric AE "$work/start.png" "$work/area.png" null: 2>&1)" = 0 ]; }
wait_for 30 "the main window again as at the start" as_at_start
xdotool mousemove 97 190 click 1
wait_for 60 "the set-up window" pixel_is 579 303 212,208,200
xdotool mousemove 115 353 click 1
wait_for 60 "the investment costs" investment_shown
xdotool mousemove 115 407 click 1
wait_for 60 "the fuel costs" fuel_shown
xdotool mousemove 300 81 click 1
wait_for 60 "the set-up window again" pixel_is 579 303 212,208,200
xdotool keydown ctrl
xdotool key Tab
wait_for 30 "the investment costs marked" investment_shown
xdotool key Tab
wait_for 30 "the fuel costs marked" fuel_shown
shot marked-child
xdotool keyup ctrl
wait_for 30 "the fuel costs active" pixel_is 500 400 255,255,255
end_program

# The keyboard. Alt+F opens the File menu, whose items show their access letters, and O picks Open;
# Ctrl+F4 closes the set-up window. In the case report's viewer Ctrl+Tab leaves the page for the
# buttons and Enter presses Save as HTML; Esc closes the viewer. Alt+F with X leaves the program.
# Without a window manager a closed dialog hands the focus back to no window: a click on the top
# bar gives it to the main window.
focus_main() { xdotool mousemove 600 40 click 1; }
file_menu() {
  focus_main
  xdotool key alt+f
  wait_for 30 "the File menu" has_window ZELTAN 800 below
}
# red_quit <x> <y>: the viewer at that place shows its Quit button enabled (its red cross).
red_quit() {
  grab || return 1
  convert "$work/screen.png" -crop "70x35+$(($1 + 500))+$(($2 + 550))" +repage -depth 8 txt:- |
    awk -F'[(), :]+' 'NR > 1 && $3 > 150 && $4 < 90 && $5 < 90 { n++ } END { exit !(n >= 20) }'
}
start_program
wait_for 180 "the main window for the keys" has_window ZELTAN 800
wait_for 60 "the set-up button" pixel_is 97 190 34,44,128
file_menu
check_drawn file-menu-letters geometry_of ZELTAN 800 below
xdotool key o
wait_for 60 "the open dialog" has_window "Open ZELTAN file"
# Drawn, it has the keyboard (it starts where the sample lay, a folder with files to list).
wait_for 60 "the open dialog drawn" window_drawn "Open ZELTAN file"
escape_closes 60 "the open dialog closed" "Open ZELTAN file"
focus_main
xdotool mousemove 97 190 click 1
wait_for 60 "the set-up window" pixel_is 579 303 212,208,200
xdotool key ctrl+F4
wait_for 60 "the set-up window closed" not pixel_is 579 303 212,208,200
file_menu
xdotool key p
sections="Case Report Sections to Print"
wait_for 60 "the sections to print" has_window "$sections"
wait_for 60 "the sections drawn" window_drawn "$sections"
IFS='x+' read -r _ _ sx sy <<<"$drawn_geometry"
xdotool mousemove $((sx + 49)) $((sy + 521)) click 1
xdotool mousemove $((sx + 344)) $((sy + 541)) click 1
wait_for 120 "the report viewer" has_window Zeltan
# The viewer, at its place on this look (vx, vy), with the report made.
report_made() {
  IFS='x+' read -r _ _ vx vy <<<"$(geometry_of Zeltan)" && [ -n "$vy" ] && red_quit "$vx" "$vy"
}
wait_for 120 "the report made" report_made
xdotool mousemove $((vx + 256)) $((vy + 61)) click 1
xdotool key --delay 80 Tab Tab Tab ctrl+Tab Return
wait_for 60 "Save as HTML by the keys" has_window "Save as HTML file"
escape_closes 60 "the save dialog closed" "Save as HTML file"
xdotool mousemove $((vx + 256)) $((vy + 61)) click 1
xdotool key Escape
wait_for 60 "the viewer closed by Esc" not has_window Zeltan
file_menu
xdotool key x
wait_end 60 "File > Exit by Alt+F and X"

if [ -s "$work/program.err" ]; then
  echo "xdisplay: the program wrote to its error stream:" >&2
  head -n 40 "$work/program.err" >&2
  rm -f "$work/program.err"
  exit 1
fi
echo "xdisplay: the pop-ups are drawn, the keys work, and nothing was written to the error stream"
