#!/usr/bin/env bash
# The real program's life in a real X server: the splash comes first, the main window follows
# after the start sound and two seconds, the title-bar close is refused, and "&Close" then the
# farewell window's "&Close" end the process with status 0, saving nothing. With
# "window-manager" as the second argument the farewell window is closed by the window manager's
# close instead, which ends the program all the same.
program="$1"
farewellClose="${2:-button}"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/XSession.sh" 1024 768

(cd "$work" && exec "$program" >>"$work/app.log" 2>&1) &
app=$!
wait_for '^Tillora POS$' >/dev/null || fail "no splash window"
shown="$(now)"
main="$(wait_for 'Tagwright Ticket Writer')" || fail "no main window after the splash"
took="$(echo "$(now) - $shown" | bc)"
# Two seconds at least; the sound adds its length where it plays.
[ "$(echo "$took >= 1.8 && $took < 10" | bc)" = 1 ] || fail "the main window came after $took s"
sleep 0.5
xdotool search --onlyvisible --name '^Tillora POS$' >/dev/null 2>&1 && fail "the splash stayed"

# The title-bar close box is refused: the window stays.
"$here/close_request.py" "$main"
sleep 0.5
xdotool search --onlyvisible --name 'Tagwright Ticket Writer' >/dev/null || fail "the main window closed"

# "&Close" at 8280, 6360 twips (1095 x 375): the farewell window comes, the main window goes.
eval "$(xdotool getwindowgeometry --shell "$main")"
click_at $((8280 + 500)) $((6360 + 180))
farewell="$(wait_for '^Thank you for using Tagwright$')" || fail "no farewell window"
sleep 0.3
xdotool search --onlyvisible --name 'Tagwright Ticket Writer' >/dev/null 2>&1 && fail "the main window stayed"

if [ "$farewellClose" = window-manager ]; then
  "$here/close_request.py" "$farewell"
else
  # The farewell window's "&Close" at 3600, 3960 twips (1215 x 495).
  eval "$(xdotool getwindowgeometry --shell "$farewell")"
  click_at $((3600 + 600)) $((3960 + 240))
fi
clicked="$(now)"
# The program must end by itself within seconds, not stay without a window.
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program still runs after its last window closed"
status=0
wait "$app" || status=$?
app=""
took="$(echo "$(now) - $clicked" | bc)"
[ "$status" = 0 ] || fail "the program ended with status $status"
[ "$(echo "$took < 6" | bc)" = 1 ] || fail "the program took $took s to end"
[ ! -e "$work/VomoSett.txt" ] || fail "something was saved on the way out"
echo "1 passed, 0 failed"
