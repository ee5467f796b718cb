#!/usr/bin/env bash
# The About box fading away under a message box, in the real program on a real X server framed by
# a window manager: Help > Visit ZELTAN Home Page with a desktop opener that fails only after the
# program stopped waiting for it, Help > About ZELTAN meanwhile, and the "No browser" box comes
# while the About box is the active window. The About box fades and goes; the box stays up and is
# answered, and the program goes on until File > Exit, which ends it well.
#
#   on_xvfb.sh --window-manager about_box_test.sh <program>
#
# Every step waits by polling with a generous limit; the program is ended on every way out.
set -euo pipefail

program=$1

[ -n "${DISPLAY:-}" ] || { echo "about box: no DISPLAY (run it through on_xvfb.sh)" >&2; exit 1; }
for tool in xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "about box: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zeltan-about-XXXXXX")
program_pid=""
trap '[ -z "$program_pid" ] || kill "$program_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
fail() {
  echo "about box: $*" >&2
  [ -s "$work/program.err" ] && tail -n 40 "$work/program.err" >&2
  exit 1
}

# The program's shown windows named ZELTAN (the main window, the About box and the message box
# all carry the program's title), one "id types width" each, the types the window gives the window
# manager joined by commas.
windows() {
  local id types
  for id in $(xdotool search --onlyvisible --name '^ZELTAN$' 2>/dev/null); do
    xprop -id "$id" WM_CLASS 2>/dev/null | grep -q '"zeltan"' || continue
    types=$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
    echo "$id ${types:-none} $(xdotool getwindowgeometry "$id" 2>/dev/null | awk '/Geometry:/ { split($2, s, "x"); print s[1] }')"
  done
}
# window_of <type>: the first such window whose types hold _NET_WM_WINDOW_TYPE_<type>.
window_of() { windows | awk -v type="_NET_WM_WINDOW_TYPE_$1" 'index("," $2 ",", "," type ",") { print $1; exit }'; }
main_window() { windows | awk 'index($2, "_NET_WM_WINDOW_TYPE_NORMAL") && $3 >= 800 { print $1; exit }'; }
main_up() { [ -n "$(main_window)" ]; }
about_up() { [ -n "$(window_of UTILITY)" ]; }
about_active() { local id; id=$(window_of UTILITY) && [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ]; }
box_up() { [ -n "$(window_of DIALOG)" ]; }
not() { ! "$@"; }

# A desktop opener that finds no program for the link only once the test lets it, later than the
# program waits for its answer.
bin="$work/bin"
mkdir -p "$bin"
go="$work/go"
cat >"$bin/xdg-open" <<EOF
#!/bin/sh
i=0
while [ ! -s '$go' ] && [ \$i -lt 1200 ]; do sleep 0.05; i=\$((i+1)); done
exit 3
EOF
chmod 700 "$bin/xdg-open"

# shellcheck source=program.sh
. "$(dirname "$0")/program.sh"
PATH="$bin:$PATH" start_program

wait_for 180 "the main window" main_up
main=$(main_window)
xdotool windowactivate --sync "$main"
# The program waits a moment for the opener, then takes the next keys.
xdotool key --delay 150 alt+h v
xdotool key --delay 150 alt+h a
wait_for 60 "the About box" about_up
wait_for 60 "the About box active" about_active
echo 1 >"$go"
wait_for 60 "the \"No browser\" box" box_up
wait_for 60 "the About box gone" not about_up
# The box stays up, over a program that goes on, and is answered.
box=$(window_of DIALOG)
kill -0 "$program_pid" 2>/dev/null || fail "the program ended when the About box went"
xdotool windowactivate --sync "$box" key Return
wait_for 60 "the box answered" not box_up
xdotool windowactivate --sync "$main"
xdotool key --delay 150 alt+f x
wait_end 60 "File > Exit"
echo "about box: the message box stayed up as the About box went, and the program ended well"
