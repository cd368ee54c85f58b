#!/usr/bin/env bash
# The item window of the real program in a real X server with openbox, driven as a shop owner
# drives it: it is a tool window of the main window (a click on the main window leaves it above,
# it is minimised and restored with the main window, and "Items..." brings it in front with the
# keyboard); the main window's current item is marked in its table, a double-click on a row makes
# that item the main window's, and End and Home go to the last and the first item in the order of
# the names in German; with the list attached the auto-count is "Item quantity", and the
# operator's choice of another is there again after the next start, the item window where the
# operator left it. Screenshots go to SCREENSHOT_DIR where it is given.
# Usage: RealItemWindowTest.sh TAGWRIGHT TAGWRIGHT_CLI SCREEN_GRAB [SCREENSHOT_DIR]
program="$1"
cli="$2"
grabber="$3"
shots="${4:-}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/XSession.sh" 1024 768
# Only the program's own tools need the German locale; xprop and xwininfo stay in C.
xprop() { LC_ALL=C command xprop "$@"; }
xwininfo() { LC_ALL=C command xwininfo "$@"; }
# German names, sorted as a German shop sorts them: "Äpfel" among the A, "Öl" among the O.
export LANG=de_DE.UTF-8 XDG_DATA_HOME="$work/data"
list="$XDG_DATA_HOME/Tagwright/items.sqlite"
printf '%s\n' "stock_no;barcode;item_name;normal_price_incl;quantity" \
  "Z-1;4006381333931;Zucker 1 kg;1,29;1" "O-2;5012345678900;Öl 1 l;3,49;2" \
  "A-3;4012345678901;Apfelsaft 1 l;1,99;1" "B-4;7612345678900;Birnen;2,49;3" \
  "A-5;9780143007234;Äpfel 1 kg;2,99;1" "O-6;5901234123457;Orangen;1,79;2" >"$work/shop.csv"
"$cli" items import --items "$list" "$work/shop.csv" >"$work/import.log" 2>&1 || fail "the list was not imported"
first="Äpfel 1 kg"
last="Zucker 1 kg"

# xdotool's "mousemove --sync" waits for a move, which a pointer already there never makes: it
# is moved away first.
away() { xdotool mousemove 1 1; sleep 0.1; }
shot() { [ -n "$shots" ] && { "$grabber" "$shots/$1" || fail "no screenshot $1"; }; return 0; }
clipboard() { timeout 3 xclip -selection clipboard -o 2>/dev/null || true; }
# The text of a box of the main window at these twips, as the operator copies it out.
box_text() {
  echo -n "" | xclip -selection clipboard >/dev/null 2>&1
  inside_corner "$main"
  away
  click_at "$1" "$2"
  xdotool key ctrl+a ctrl+c
  sleep 0.3
  clipboard
}
# Text2, the item name, at 1320, 720 in "Label Information" (3360, 120) in "Print Settings"
# (120, 360); the auto-count Combo27 at 2040, 2160 in "Print Settings" (standing alone it is
# disabled, and cannot be copied out); Items... at 4920, 720 in "Label Information".
item_name() { box_text $((120 + 3360 + 1320 + 1500)) $((360 + 120 + 720 + 140)); }
auto_count() { box_text $((120 + 2040 + 400)) $((360 + 2160 + 150)); }
click_items() {
  inside_corner "$main"
  away
  click_at $((120 + 3360 + 4920 + 360)) $((360 + 120 + 720 + 140))
}
# The stacking order from the bottom; whether the first window is above the second.
above() {
  local order
  order="$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')"
  local a b i=0
  for w in $order; do
    [ "$((w))" = "$(($1))" ] && a=$i
    [ "$((w))" = "$(($2))" ] && b=$i
    i=$((i + 1))
  done
  [ -n "${a:-}" ] && [ -n "${b:-}" ] && [ "$a" -gt "$b" ]
}
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | awk '/window state/ {print $3}'; }
wait_state() {
  for _ in $(seq 40); do [ "$(wm_state "$1")" = "$2" ] && return 0; sleep 0.05; done
  return 1
}

start() {
  (cd "$work" && exec "$program" >>"$work/app.log" 2>&1) &
  app=$!
  main="$(wait_for 'Tagwright Ticket Writer')" || fail "the main window did not show"
  sleep 1.5  # the splash, and the first activation
}
open_items() {
  click_items
  items="$(wait_for '^Items$')" || fail "Items... showed no item window"
  sleep 0.5
}
start
open_items
# Where the operator wants it: over the lower part, clear of the item boxes and the auto-count.
xdotool windowsize "$items" 820 300 windowmove "$items" 180 440
sleep 0.5

# A tool window of the main window.
xprop -id "$items" WM_TRANSIENT_FOR | grep -q "# $(printf '0x%x' "$main")$" || fail "the item window is not the main window's"
[ "$(item_name)" = "$first" ] || fail "the first item in German order is not '$first'"
# A click on the main window (the item boxes) leaves the item window above it.
above "$items" "$main" || fail "the item window is below the main window after a click on it"
shot item-window-above-main.png

# Minimised with the main window, and restored with it.
xdotool windowminimize "$main"
wait_state "$items" Iconic || fail "the item window stayed when the main window was minimised ($(wm_state "$items"))"
xdotool windowactivate "$main"
wait_state "$items" Normal || fail "the item window did not come back with the main window"
sleep 0.5
above "$items" "$main" || fail "the item window came back below the main window"

# Openbox minimises a tool window together with its main window, and restores both with the
# main window; "Items..." then brings the item window in front with the keyboard.
xdotool windowminimize "$items"
wait_state "$items" Iconic || fail "the item window did not minimise"
wait_state "$main" Iconic || fail "the main window stayed when the item window was minimised"
xdotool windowactivate "$main"
wait_state "$items" Normal || fail "the item window did not come back with the main window"
active_is "$main" || fail "the main window did not come back active"
sleep 0.5  # openbox maps the pair again
click_items
active_is "$items" || fail "Items... did not give the item window the keyboard"
above "$items" "$main" || fail "Items... left the item window below"

# The rows from the table's top (the first row under the caption row), in the name column.
inside_corner "$items"
row_x=$((X + 140))
row_y() { echo $((Y + 69 + $1 * 20)); }
# A click on the third row, its name copied out of the table (Ctrl+C copies the cell), then a
# double-click on it: the main window shows that item.
echo -n "" | xclip -selection clipboard >/dev/null 2>&1
xdotool mousemove --sync "$row_x" "$(row_y 2)" click 1
sleep 0.3
xdotool key ctrl+c
sleep 0.3
chosen="$(clipboard)"
if [ -z "$chosen" ] || [ "$chosen" = "$first" ]; then fail "the row's name was '$chosen'"; fi
xdotool click --repeat 2 --delay 80 1
sleep 0.7
shot item-window-chosen.png
[ "$(item_name)" = "$chosen" ] || fail "the double-click on '$chosen' left '$(item_name)' in the boxes"

# End and Home in the table (a click on a row gives it the keyboard): the last and the first item.
for key in End Home; do
  [ "$key" = End ] && want="$last" || want="$first"
  away
  xdotool mousemove --sync "$row_x" "$(row_y 0)" click 1
  sleep 0.3
  xdotool key "$key"
  sleep 0.5
  [ "$(item_name)" = "$want" ] || fail "$key gave '$(item_name)', not '$want'"
done

# The auto-count with the list attached, and the operator's choice of another.
[ "$(auto_count)" = "Item quantity" ] || fail "the auto-count with a list is '$(auto_count)'"
inside_corner "$main"
away
click_at $((120 + 2040 + 400)) $((360 + 2160 + 150))
xdotool key ctrl+a
xdotool type --delay 50 "2"
sleep 0.3
[ "$(auto_count)" = "2" ] || fail "the auto-count did not take 2"
geometry="$(xwininfo -id "$items" | grep -E 'Absolute|Width|Height' | tr -s ' ')"
"$here/close_request.py" "$items"
sleep 0.7
xdotool search --onlyvisible --name '^Items$' >/dev/null 2>&1 && fail "the item window did not close"
close_to_end "$main"

# The next start: the choice and the item window's place are kept.
grep -q '^AutoCount=2$' "$XDG_CONFIG_HOME/Tagwright/Tagwright.conf" || fail "Tagwright.conf keeps no auto-count"
start
open_items
[ "$(auto_count)" = "2" ] || fail "after a start the auto-count with a list is '$(auto_count)'"
[ "$(xwininfo -id "$items" | grep -E 'Absolute|Width|Height' | tr -s ' ')" = "$geometry" ] ||
  fail "the item window opened elsewhere: $(xwininfo -id "$items" | grep -E 'Absolute|Width|Height' | tr -s ' ')"
"$here/close_request.py" "$items"
sleep 0.7
close_to_end "$main"
echo "1 passed, 0 failed"
