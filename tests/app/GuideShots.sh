#!/usr/bin/env bash
# The pictures of the README's five steps, from the real program in a private X server with a
# window manager and a print server of its own, driven as a shop owner drives it on a 1024 x 768
# screen: 1. Items… opens the item window on last week's list; 2. Import… takes the till's new
# list (Windows-1252, separated by semicolons, German headers): the file dialog, the columns
# as their header words map them, the plan; 3. Label stock… chooses Avery L7160; 4. Preview;
# 5. Print, and the items printed are no longer "Changed since last printed".
# Usage: tests/app/GuideShots.sh BUILD_DIR [OUT_DIR]   (OUT_DIR: docs/screenshots)
# Needs root for the print server (tests/print/test-cupsd.sh), as the print tests do.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
out="${2:-$here/../../docs/screenshots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
program="$build/src/app/tagwright"
cli="$build/src/cli/tagwright-cli"
grabber="$build/tests/app/tagwright_screen_grab"
cupsd="$here/../print/test-cupsd.sh"

source "$here/XSession.sh" 1024 768
xprop() { LC_ALL=C command xprop "$@"; }
xwininfo() { LC_ALL=C command xwininfo "$@"; }

# A print server of the pictures' own: a folder of its own that its filters (run as "lp") can
# reach, on a port no one uses (the two after it are its label printers').
port="$(python3 -c '
import socket
for _ in range(100):
    s = socket.socket(); s.bind(("127.0.0.1", 0)); p = s.getsockname()[1]; s.close()
    if p > 60000: continue
    try:
        for q in (p + 1, p + 2):
            t = socket.socket(); t.bind(("127.0.0.1", q)); t.close()
    except OSError: continue
    print(p); break')"
cups="$(mktemp -d /tmp/tagwright-guide-cups.XXXXXX)"
chmod 755 "$cups"
"$cupsd" start "$cups" "$port" >"$work/cups.log" 2>&1 || { cat "$work/cups.log"; fail "the print server did not start"; }
trap '"$cupsd" stop "$cups" "$port" >/dev/null 2>&1 || true; rm -rf "$cups"; cleanup' EXIT
export CUPS_SERVER="127.0.0.1:$port" LPDEST=TagwrightPDF
# A German shop: the names sorted as a German shop sorts them.
export LANG=de_DE.UTF-8 XDG_DATA_HOME="$work/data"
shop="$work/shop"
mkdir -p "$shop"

# Last week's list, already in the item list, in the list's own words.
printf '%s\n' "barcode,item_name,stock_no,normal_price_incl,valid_from" \
  "4006381333931,Zucker 1 kg,Z-1,\"1,29\",$(date -d '-7 days' +%F)" \
  "5012345678900,Öl 1 l,O-2,\"3,49\",$(date -d '-7 days' +%F)" \
  "7612345678900,Birnen,B-4,\"2,49\",$(date -d '-7 days' +%F)" >"$work/last-week.csv"
"$cli" items import "$work/last-week.csv" >"$work/import.log" 2>&1 || fail "last week's list was not imported"
# The till's list of this week, as a till writes it: Windows-1252, semicolons, its own headers.
# Oil is cheaper, two items are new, and one line has a check digit that will not scan.
printf '%s\r\n' "EAN;Artikel;Art.-Nr.;Preis" \
  "4006381333931;Zucker 1 kg;Z-1;1,29" \
  "5012345678900;Öl 1 l;O-2;3,29" \
  "7612345678900;Birnen;B-4;2,49" \
  "4012345678901;Apfelsaft 1 l;A-3;1,99" \
  "9780143007234;Äpfel 1 kg;A-5;2,99" \
  "5901234123450;Orangen;O-6;1,79" | iconv -f UTF-8 -t WINDOWS-1252 >"$shop/kasse.csv"

shot() { "$grabber" "$out/$1" || fail "no picture $1"; }
away() { xdotool mousemove 1 1; sleep 0.1; }
# The box at the end of the selection: Enter closes it, and the run goes on.
no_more_items() {
  wait_for '^No More Items$' >/dev/null || fail "$1: no \"No More Items\" box"
  sleep 0.5
  xdotool key Return
  gone '^No More Items$' || fail "$1: Enter left the box open"
}

(cd "$shop" && exec "$program" >>"$work/app.log" 2>&1) &
app=$!
main="$(wait_for 'Tagwright Ticket Writer')" || fail "the main window did not show"
sleep 1.5

# 1. Items… (4920, 720 in "Label Information" at 3360, 120 in "Print Settings" at 120, 360).
inside_corner "$main"
away
click_at $((120 + 3360 + 4920 + 360)) $((360 + 120 + 720 + 140))
items="$(wait_for '^Items$')" || fail "Items… showed no item window"
xdotool windowsize "$items" 820 300 windowmove "$items" 180 440
sleep 1
shot guide-1-items.png

# 2. Import…: the file dialog, the file named, the columns, the plan.
xdotool windowactivate --sync "$items" key alt+i
files="$(wait_for '^Import Items$')" || fail "Import… showed no file dialog"
sleep 0.5
# The dialog opens on the folder the program started in, the shop's.
xdotool type --delay 30 "kasse.csv"
sleep 0.8
shot guide-2-import-file.png
xdotool key Return
dialog="$(wait_for '^Import Items: kasse.csv$')" || fail "the file gave no import dialog"
sleep 1
shot guide-2-import-columns.png
# The plan, the dialog as wide as the screen: what each line does, and why a rejected line is
# (the seventh row's "Why not", whole in its tooltip).
xdotool windowsize "$dialog" 1024 470 windowmove "$dialog" 0 270
sleep 0.5
xdotool windowactivate --sync "$dialog" key alt+n
sleep 1
inside_corner "$dialog"
xdotool mousemove --sync $((X + 930)) $((Y + 159))
sleep 2
shot guide-2-import.png
xdotool key alt+i
gone '^Import Items: kasse.csv$' || fail "Import left the dialog open"
sleep 1

# The item window up to the right, clear of the buttons the steps below use.
xdotool windowsize "$items" 640 300 windowmove "$items" 376 330
sleep 0.7

# 3. Label stock… (240, 3045 in "Print Settings"): L7160 typed, Enter uses it.
inside_corner "$main"
away
click_at $((120 + 240 + 700)) $((360 + 3045 + 140))
stock="$(wait_for '^Label Stock$')" || fail "Label stock… showed no label stock window"
sleep 0.5
xdotool type --delay 50 "L7160"
sleep 1
shot guide-3-stock-window.png
xdotool key Return
sleep 0.7
xdotool windowclose "$stock" 2>/dev/null || xdotool key --window "$stock" Escape
gone '^Label Stock$' || fail "the label stock window stayed"
sleep 0.7
shot guide-3-stock.png

# The first item in the table is the main window's current one (a click on a row, then Home),
# so that the sheet begins with it; and the price without tax, which the till does not give,
# is left off the tickets ("Normal Price Excl Tax" in "Print Options" at 120, 3360).
inside_corner "$items"
xdotool mousemove --sync $((X + 140)) $((Y + 69)) click 1
sleep 0.3
xdotool key Home
sleep 0.5
inside_corner "$main"
away
click_at $((120 + 120 + 120 + 120)) $((360 + 3360 + 1320 + 120))

# 4. Preview: the sheet as it will print; the end of the list is said first.
inside_corner "$main"
away
click_at $((1560 + 400)) $((6360 + 180))
preview="$(wait_for '^Ticket Preview$')" || fail "Preview showed no window"
no_more_items Preview
sleep 1
shot guide-4-preview.png
xdotool windowactivate --sync "$preview" key Escape
gone '^Ticket Preview$' || fail "Esc left the preview open"
sleep 0.5

# 5. Print: the page goes to the print server; then "Changed since last printed" holds nothing.
printed_before="$(ls "$cups/out" | wc -l)"
inside_corner "$main"
away
click_at $((7320 + 400)) $((6360 + 180))
no_more_items Print
for _ in $(seq 100); do [ "$(ls "$cups/out" | wc -l)" -gt "$printed_before" ] && break; sleep 0.1; done
[ "$(ls "$cups/out" | wc -l)" -gt "$printed_before" ] || fail "the page did not print"
sleep 1
shot guide-5-print.png
# The items printed are marked: none of them is "Changed since last printed" now.
xdotool windowactivate --sync "$items" key alt+t End
sleep 1
shot guide-5-changed.png
ls -l "$out"/guide-*.png
