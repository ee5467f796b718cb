#!/usr/bin/env bash
# Runs a test program or script on a private Xvfb with the xcb platform, so that it can drive its own windows
# with xdotool as real X input:
#
#   on_xvfb.sh [--window-manager] <test program> [its arguments]
#
# With --window-manager a window manager (openbox) runs on the display, so that windows get the
# frame a desktop gives them after they are shown; the program finds its process in
# WINDOW_MANAGER_PID (a test may hold it stopped for a while, as a busy window manager). The
# screen is 1280x1024 in 24 bits, or as XVFB_SCREEN gives it (800x600x24).
#
# Xvfb (and the window manager) are ended on every way out; the program's exit status is the
# script's.
set -euo pipefail

window_manager=false
if [ "${1:-}" = "--window-manager" ]; then
  window_manager=true
  shift
fi

tools=(Xvfb xdotool)
$window_manager && tools+=(openbox xprop)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "on_xvfb: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/zeltan-xvfb-XXXXXX")
xvfb_pid=""
wm_pid=""
cleanup() {
  local status=$?
  set +e
  # Continued as well, should a test have left it stopped, so that it ends.
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && kill -CONT "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
  exit $status
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# A private display: Xvfb picks a free number and writes it to the descriptor. -noreset: the
# server is not reset each time its last client goes (every xdotool call, every end of the
# program between steps), so that a program started meanwhile never meets a server that is
# re-making itself.
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1200); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; echo "on_xvfb: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "on_xvfb: Xvfb gave no display" >&2; exit 1; }

display=":$(head -n1 "$work/display")"

# The window manager, with its own empty configuration and cache folders (it writes its log in the
# cache folder, not in the user's home): it has taken the display once it names itself on the root
# window.
if $window_manager; then
  mkdir -p "$work/config"
  DISPLAY=$display XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" openbox --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 1200); do
    DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    kill -0 "$wm_pid" 2>/dev/null || { cat "$work/wm.log" >&2; echo "on_xvfb: the window manager did not start" >&2; exit 1; }
    sleep 0.1
  done
  DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ||
    { echo "on_xvfb: the window manager did not take the display" >&2; exit 1; }
fi

status=0
DISPLAY=$display QT_QPA_PLATFORM=xcb WINDOW_MANAGER_PID=$wm_pid "$@" || status=$?
# A test that failed because its server went away says so, with how the server ended.
if [ $status -ne 0 ] && ! kill -0 "$xvfb_pid" 2>/dev/null; then
  xvfb_status=0
  wait "$xvfb_pid" || xvfb_status=$?
  xvfb_pid=""
  echo "on_xvfb: Xvfb ended during the test (status $xvfb_status)" >&2
  cat "$work/xvfb.log" >&2
fi
# So does one whose window manager went away, or was left stopped.
if [ $status -ne 0 ] && [ -n "$wm_pid" ]; then
  if ! kill -0 "$wm_pid" 2>/dev/null; then
    wm_status=0
    wait "$wm_pid" || wm_status=$?
    wm_pid=""
    echo "on_xvfb: the window manager ended during the test (status $wm_status)" >&2
    cat "$work/wm.log" "$work"/cache/openbox/*.log >&2 2>/dev/null || true
  elif [ "$(sed "s/.*) //" "/proc/$wm_pid/stat" 2>/dev/null | cut -d" " -f1)" = T ]; then
    echo "on_xvfb: the window manager was left stopped" >&2
  fi
fi
exit $status
