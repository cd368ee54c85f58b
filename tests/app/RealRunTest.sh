#!/usr/bin/env bash
# The real program in a real X server, printing from an item list on the tests' own print server:
# 9 items, one ticket each, the sheet started at ticket 5. The selection ends during the page:
# the "No More Items" box comes up on top of everything, takes the keyboard, and Enter closes
# it; the page prints and the window is free again. Preview then meets the end of the selection
# too: after its box the keyboard is back with the preview, and Esc closes it.
# Usage: RealRunTest.sh PROGRAM CLI CUPS_PORT CUPS_FOLDER [SCREENSHOT_FOLDER]
program="$1" cli="$2" port="$3" cups="$4" shots="${5:-}"
source "$(dirname "$0")/XSession.sh" 1280 1024
export CUPS_SERVER="127.0.0.1:$port" LPDEST=TagwrightPDF
shop="$work/shop"
mkdir -p "$shop" "$XDG_CONFIG_HOME/Tagwright"

# The till's list, and the item list the window opens.
{
  echo "stock_no,item_name"
  for i in $(seq 9); do echo "S$i,Item $i"; done
} >"$work/till.csv"
QT_QPA_PLATFORM=offscreen "$cli" items import --items "$work/items.sqlite" "$work/till.csv" >/dev/null ||
  fail "the items could not be imported"
printf '[Items]\nLocation=%s\n' "$work/items.sqlite" >"$XDG_CONFIG_HOME/Tagwright/Tagwright.conf"
printed_before="$(ls "$cups/out" 2>/dev/null | wc -l)"

# The box at the end of the selection: on top, with the keyboard, closed by Enter.
no_more_items() {
  box="$(wait_for '^No More Items$')" || { grab "failed-$2"; fail "$1: no \"No More Items\" box"; }
  active_is "$box" || fail "$1: the box did not take the keyboard"
  grab "$2"
  xdotool key Return
  gone '^No More Items$' || fail "$1: Enter left the box open"
}

(cd "$shop" && exec "$program" >>"$work/app.log" 2>&1) &
app=$!
main="$(wait_for 'Tagwright Ticket Writer')" || fail "the window did not show"
sleep 1
inside_corner "$main"

# Items… (4920, 720 in "Label Information" at 3360, 120 in "Print Settings" at 120, 360); the
# item window (a tool window above the main window) is moved down out of the way, so that the
# clicks below meet the main window.
click_at $((120 + 3360 + 4920 + 360)) $((360 + 120 + 720 + 140))
items="$(wait_for '^Items$')" || fail "the item window did not show"
xdotool windowmove "$items" 900 990
sleep 0.3
inside_corner "$main"
# One ticket an item (the auto-count at 2040, 2160 in "Print Settings"), the sheet from ticket 5
# ("Start at ticket" at 2460, 1170 in "Print Options" at 120, 3360).
click_at $((120 + 2040 + 400)) $((360 + 2160 + 150))
xdotool key ctrl+a
xdotool type --delay 50 "1"
xdotool key Tab
click_at $((120 + 120 + 2460 + 200)) $((360 + 3360 + 1170 + 140))
xdotool key ctrl+a
xdotool type --delay 50 "5"
xdotool key Tab
sleep 0.3

click_at $((7320 + 400)) $((6360 + 180))  # &Print
no_more_items Print run-no-more-items.png
# The page printed, and nothing of the run holds the window: Preview opens.
for _ in $(seq 100); do [ "$(ls "$cups/out" | wc -l)" -gt "$printed_before" ] && break; sleep 0.1; done
[ "$(ls "$cups/out" | wc -l)" -gt "$printed_before" ] || fail "the page did not print"

click_at $((1560 + 400)) $((6360 + 180))  # Pre&view
preview="$(wait_for '^Ticket Preview$')" || fail "Preview showed no window after the print"
no_more_items Preview preview-no-more-items.png
active_is "$preview" || fail "after the box, the keyboard did not go back to the preview"
xdotool key Escape
gone '^Ticket Preview$' || fail "Esc left the preview open"

kill "$app"
wait "$app" 2>/dev/null || true
app=""
echo "1 passed, 0 failed"
