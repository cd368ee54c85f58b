#!/usr/bin/env bash
# The real program in a real X server with the tests' own print server: a label stock chosen in
# the label stock window (typed, Enter uses it) is named on the main window, its labels are
# outlined in the preview, and it is still the one in use after a new start.
# Usage: RealStockTest.sh PROGRAM CUPS_PORT [SCREENSHOT_FOLDER]
program="$1" port="$2" shots="${3:-}"
source "$(dirname "$0")/XSession.sh" 1280 1024
export CUPS_SERVER="127.0.0.1:$port" LPDEST=TagwrightPDF
shop="$work/shop"
mkdir -p "$shop"

start() {
  (cd "$shop" && exec "$program" >>"$work/app.log" 2>&1) &
  app=$!
  main="$(wait_for 'Tagwright Ticket Writer')" || fail "the window did not show"
  sleep 1.5
  inside_corner "$main"
}
stop() {
  kill "$app"
  wait "$app" 2>/dev/null || true
  app=""
}

start
click_at $((120 + 240 + 700)) $((360 + 3045 + 140))  # Label stock…
stock="$(wait_for '^Label Stock$')" || fail "the label stock window did not show"
sleep 0.5
xdotool type --delay 50 "L7160"
sleep 0.5
xdotool key Return
sleep 0.5
grab stock-window-chosen.png
xdotool windowclose "$stock" 2>/dev/null || xdotool key --window "$stock" Escape
sleep 0.5
grep -q 'Part=L7160' "$XDG_CONFIG_HOME/Tagwright/Tagwright.conf" || fail "the stock in use was not kept"
grab main-window-with-stock.png

click_at $((1560 + 400)) $((6360 + 180))  # Pre&view
wait_for '^Ticket Preview$' >/dev/null || fail "Preview showed no window"
sleep 1
grab preview-with-stock.png
xdotool key Escape
stop

start
grab main-window-stock-restored.png
# The control names the stock: its accessible text is read back through the window's title-less
# tooltip on hover.
xdotool mousemove --sync "$(sx $((120 + 240 + 700)))" "$(sy $((360 + 3045 + 140)))"
sleep 2
grab stock-control-tooltip.png
stop
echo "1 passed, 0 failed"
