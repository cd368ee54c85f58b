#!/usr/bin/env bash
# The real program in a real X server: the window shows, typing a barcode text updates the
# "Modified Barcode text" (read back through Copy and the clipboard), Save writes VomoSett.txt
# in the working directory, and a second start restores it; the preview takes the keyboard and
# Esc or Alt+C closes it.
program="$1"
source "$(dirname "$0")/XSession.sh" 1280 1024
settings="$work/shop"
mkdir "$settings"

start() {
  (cd "$settings" && exec "$program" >>"$work/app.log" 2>&1) &
  app=$!
  win="$(wait_for 'Tagwright Ticket Writer')" || fail "the window did not show"
  sleep 1  # its first activation restores the settings file
  inside_corner "$win"
}

# Text1 sits at 1320, 5160 in "Label Information" (3360, 120), inside "Print Settings" (120, 360).
# Both are 315 twips tall: clicked in their middle.
text1_x=$((120 + 3360 + 1320 + 200)); text1_y=$((360 + 120 + 5160 + 150))
copy_x=$((120 + 3360 + 4920 + 400)); copy_y=$((360 + 120 + 5160 + 150))
save_x=$((240 + 600)); save_y=$((6360 + 180))

clipboard() { xclip -selection clipboard -o 2>/dev/null || true; }

# Clicks Copy until the clipboard holds the expected text, for a few seconds at most.
copy_gives() {
  for _ in $(seq 10); do
    click_at "$copy_x" "$copy_y"
    got="$(clipboard)"
    [ "$got" = "$1" ] && return 0
    sleep 0.5
  done
  return 1
}

start
click_at "$text1_x" "$text1_y"
xdotool type --delay 50 "CODE39"
sleep 0.3
copy_gives "(CODE39W)" || fail "after typing, Copy gave '$got'"
click_at "$save_x" "$save_y"
for _ in $(seq 20); do [ -f "$settings/VomoSett.txt" ] && break; sleep 0.25; done
[ -f "$settings/VomoSett.txt" ] || fail "Save wrote no VomoSett.txt"
grep -q '"Code 39",1,"CODE39"' "$settings/VomoSett.txt" || fail "VomoSett.txt lacks the barcode"
# Still running until stopped here: a program that had already ended (a sanitizer's abort,
# a crash) would otherwise pass unseen.
kill "$app"; status=0; wait "$app" 2>/dev/null || status=$?; app=""
[ "$status" = 143 ] || fail "the program had ended with status $status before it was stopped"

echo -n "" | xclip -selection clipboard
start
copy_gives "(CODE39W)" || fail "the second start restored '$got'"

# Preview (1560, 6360 twips) comes up with the keyboard: Esc closes it, and so does its Close's
# access key, Alt+C; each time the main window is back.
for keys in Escape alt+c; do
  click_at $((1560 + 400)) $((6360 + 180))
  preview="$(wait_for '^Ticket Preview$')" || fail "Preview showed no window"
  for _ in $(seq 40); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$preview" ] && break; sleep 0.05; done
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$preview" ] || fail "the preview did not take the keyboard"
  xdotool key "$keys"
  gone '^Ticket Preview$' || fail "$keys left the preview open"
done

close_to_end "$win"
echo "1 passed, 0 failed"
