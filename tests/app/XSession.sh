# Sourced by the tests of the real program: a private X server of the given size with a
# window manager (so that windows maximize and close boxes mean what they do on a desktop),
# and helpers that turn the program's twips into screen points.
# Usage: source XSession.sh WIDTH HEIGHT
set -euo pipefail
screen_w="$1"
screen_h="$2"
work="$(mktemp -d)"
# Xvfb picks a free display itself and tells it, so that tests never meet on one.
Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=":$(head -n 1 "$work/display")"
app=""
wm=""
# What the program printed, shown when a test fails.
fail() {
  echo "FAIL: $*"
  [ -f "$work/app.log" ] && tail -n 20 "$work/app.log"
  [ -n "$app" ] && { kill -0 "$app" 2>/dev/null && echo "(the program is still running)" || echo "(the program has ended)"; }
  for w in $(xdotool search --name . 2>/dev/null); do
    echo "window $(xdotool getwindowname "$w" 2>/dev/null): $(xwininfo -id "$w" 2>/dev/null | grep -E 'Map State|Width|Height' | tr -s ' \n' ' ')"
  done
  echo "wm: $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null); openbox alive: $(kill -0 "$wm" 2>/dev/null && echo yes || echo no)"
  exit 1
}
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/run"
export DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 QT_ENABLE_HIGHDPI_SCALING=0 XDG_RUNTIME_DIR="$work/run"
export HOME="$work"
# The program's configuration in the session's folder, and a print server that is not there:
# the printer control says so, and no server of the machine is asked.
export XDG_CONFIG_HOME="$work/config" CUPS_SERVER="$work/no-print-server"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# Openbox names its theme once it has started up and manages the windows that map.
for _ in $(seq 100); do xprop -root _OB_THEME 2>/dev/null | grep -q = && break; sleep 0.1; done
sleep 0.3

# The windows are scaled from the 640 x 480 design screen (at 96 dpi, 15 twips a pixel).
fx="$(echo "scale=6; $screen_w / 640" | bc)"
fy="$(echo "scale=6; $screen_h / 480" | bc)"
# Screen points of a place in twips from a window's inside top-left corner (X, Y).
sx() { printf '%.0f' "$(echo "$X + $1 * $fx / 15" | bc -l)"; }
sy() { printf '%.0f' "$(echo "$Y + $1 * $fy / 15" | bc -l)"; }
click_at() { xdotool mousemove --sync "$(sx "$1")" "$(sy "$2")" click 1; sleep 0.3; }
# X and Y of a window's inside top-left corner on the screen, as X itself places it (under
# openbox, xdotool's window geometry puts it lower by the title bar).
inside_corner() {
  X="$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')"
  Y="$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')"
}

# Waits for a visible window whose title matches; gives its id.
wait_for() {
  for _ in $(seq 400); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  return 1
}
# The screen into SHOTS/NAME, where the script was given a folder for its screenshots ($shots).
grab() { [ -n "${shots:-}" ] && "$(dirname "$program")/../../tests/app/tagwright_screen_grab" "$shots/$1" || true; }
# Waits until no visible window's title matches (about 5 s).
gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  return 1
}
# Waits until the window of that id has the keyboard (about 3 s).
active_is() {
  for _ in $(seq 60); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] && return 0; sleep 0.05; done
  return 1
}
now() { date +%s.%N; }

# Ends the program through the main window $1's "&Close" (8280, 6360 twips) and the farewell
# window's "&Close" (3600, 3960), so that its own end runs, and with it the leak check of a
# sanitizer build; it must end with status 0.
close_to_end() {
  inside_corner "$1"
  click_at $((8280 + 500)) $((6360 + 180))
  farewell="$(wait_for '^Thank you for using Tagwright$')" || fail "no farewell window"
  eval "$(xdotool getwindowgeometry --shell "$farewell")"
  click_at $((3600 + 600)) $((3960 + 240))
  status=0
  wait "$app" || status=$?
  app=""
  [ "$status" = 0 ] || fail "the program ended with status $status"
}
