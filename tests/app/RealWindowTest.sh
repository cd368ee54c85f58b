#!/usr/bin/env bash
# The real program in a real X server: the window shows, typing a barcode text updates the
# "Modified Barcode text" (read back through Copy and the clipboard), Save writes VomoSett.txt
# in the working directory, and a second start restores it.
set -euo pipefail
program="$1"
work="$(mktemp -d)"
settings="$work/shop"
mkdir "$settings"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/run"
export DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_FONT_DPI=96 QT_ENABLE_HIGHDPI_SCALING=0 XDG_RUNTIME_DIR="$work/run"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Twips to pixels at 96 dots per inch, as the window places its controls.
px() { echo $(( ($1 * 96 + 720) / 1440 )); }

start() {
  (cd "$settings" && exec "$program") &
  app=$!
  win=""
  for _ in $(seq 300); do
    win="$(xdotool search --onlyvisible --name 'Tagwright Ticket Writer' 2>/dev/null | head -n 1 || true)"
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "FAIL: the window did not show"; exit 1; }
  sleep 2  # its first activation restores the settings file
  eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y of the window's inside
}

# Clicks at a point in twips from the window's top-left.
click() { xdotool mousemove --sync $(( X + $(px "$1") )) $(( Y + $(px "$2") )) click 1; sleep 0.3; }

# Text1 sits at 1320, 5160 in "Label Information" (3360, 120), inside "Print Settings" (120, 360).
text1_x=$((120 + 3360 + 1320 + 200)); text1_y=$((360 + 120 + 5160 + 180))
copy_x=$((120 + 3360 + 4920 + 400)); copy_y=$((360 + 120 + 5160 + 180))
save_x=$((240 + 600)); save_y=$((6360 + 180))

clipboard() { xclip -selection clipboard -o 2>/dev/null || true; }

# Clicks Copy until the clipboard holds the expected text, for a few seconds at most.
copy_gives() {
  for _ in $(seq 10); do
    click "$copy_x" "$copy_y"
    got="$(clipboard)"
    [ "$got" = "$1" ] && return 0
    sleep 0.5
  done
  return 1
}

start
click "$text1_x" "$text1_y"
xdotool type --delay 50 "CODE39"
sleep 0.3
copy_gives "(CODE39W)" || { echo "FAIL: after typing, Copy gave '$got'"; exit 1; }
click "$save_x" "$save_y"
for _ in $(seq 20); do [ -f "$settings/VomoSett.txt" ] && break; sleep 0.25; done
[ -f "$settings/VomoSett.txt" ] || { echo "FAIL: Save wrote no VomoSett.txt"; exit 1; }
grep -q '"Code 39",1,"CODE39"' "$settings/VomoSett.txt" || { echo "FAIL: VomoSett.txt lacks the barcode"; cat "$settings/VomoSett.txt"; exit 1; }
kill "$app"; wait "$app" 2>/dev/null || true; app=""

echo -n "" | xclip -selection clipboard
start
copy_gives "(CODE39W)" || { echo "FAIL: the second start restored '$got'"; exit 1; }
echo "1 passed, 0 failed"
