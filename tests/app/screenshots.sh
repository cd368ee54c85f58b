#!/usr/bin/env bash
# The screenshots of the documentation, from the real program in a private X server with a
# window manager: the main window at 800 x 600, 1024 x 768, 1366 x 768, 1920 x 1080 and
# 1920 x 1080 at a scale factor of 2; the splash, preview, ticket lines and farewell windows at
# 1024 x 768; the item window over the main window at 1024 x 768.
# Usage: tests/app/screenshots.sh BUILD_DIR [OUT_DIR]   (OUT_DIR: docs/screenshots)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ "${1:-}" = --session ]; then
  # One X session: --session BUILD_DIR OUT_DIR WIDTH HEIGHT SCALE
  build="$2" out="$3" scale="$6"
  source "$here/XSession.sh" "$4" "$5"
  program="$build/src/app/tagwright"
  grab() { (unset QT_SCALE_FACTOR; "$build/tests/app/tagwright_screen_grab" "$out/$1") || fail "no screenshot $1"; }
  name="${screen_w}x${screen_h}"
  [ "$scale" = 1 ] || { name="$name-${scale}x"; export QT_ENABLE_HIGHDPI_SCALING=1 QT_SCALE_FACTOR="$scale"; }
  (cd "$work" && exec "$program" >>"$work/app.log" 2>&1) &
  app=$!
  wait_for '^Tillora POS$' >/dev/null || fail "no splash window"
  sleep 0.7
  [ "$name" = 1024x768 ] && grab splash.png
  main="$(wait_for 'Tagwright Ticket Writer')" || fail "no main window"
  sleep 1.5
  if [ "$name" = 1024x768 ]; then
    # The preview of a new window, before the lines below are filled.
    eval "$(xdotool getwindowgeometry --shell "$main")"
    click_at $((1560 + 400)) $((6360 + 180))  # Pre&view
    wait_for '^Ticket Preview$' >/dev/null || fail "no preview window"
    sleep 1
    grab preview.png
    xdotool key Escape
    sleep 0.7
    # The ticket lines window, beside the prices.
    inside_corner "$main"
    click_at $((3480 + 4920 + 400)) $((480 + 1800 + 240))  # Ticket lines…
    lines="$(wait_for '^Ticket Lines$')" || fail "no ticket lines window"
    sleep 1
    grab ticket-lines.png
    xdotool windowactivate --sync "$lines" key Escape
    sleep 0.7
  fi
  # The lines that say what happened, filled: an EAN-13 typed with a wrong check digit while
  # "Include check-digits" is clear, and Save Settings (into the session's folder).
  inside_corner "$main"
  click_at $((3480 + 1320 + 600)) $((480 + 4800 + 150))  # Barcode Type
  xdotool key ctrl+a
  xdotool type --delay 50 "EAN-13"
  click_at $((3480 + 3240 + 120)) $((480 + 4800 + 120))  # Include check-digits
  click_at $((3480 + 1320 + 600)) $((480 + 5160 + 150))  # Barcode Text
  xdotool type --delay 50 "5901234123450"
  click_at $((240 + 600)) $((6360 + 180))  # &Save Settings
  sleep 0.7
  grab "main-window-$name.png"
  if [ "$name" = 1024x768 ]; then
    cp "$out/main-window-$name.png" "$out/main-window.png"
    eval "$(xdotool getwindowgeometry --shell "$main")"
    click_at $((8280 + 500)) $((6360 + 180))  # &Close
    farewell="$(wait_for '^Thank you for using Tagwright$')" || fail "no farewell window"
    sleep 0.7
    grab farewell.png
    eval "$(xdotool getwindowgeometry --shell "$farewell")"
    click_at $((3600 + 600)) $((3960 + 240))  # the farewell's &Close
    wait "$app" || true
    app=""
  fi
  exit 0
fi

build="$(cd "$1" && pwd)"
out="${2:-$here/../../docs/screenshots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
for screen in "800 600 1" "1024 768 1" "1366 768 1" "1920 1080 1" "1920 1080 2"; do
  # A session whose window manager did not come up is tried again.
  for try in 1 2 3; do
    # shellcheck disable=SC2086
    bash "$0" --session "$build" "$out" $screen && break
    [ "$try" = 3 ] && exit 1
  done
done
# The item window over the main window, its current item marked, from its own test.
bash "$here/RealItemWindowTest.sh" "$build/src/app/tagwright" "$build/src/cli/tagwright-cli" \
  "$build/tests/app/tagwright_screen_grab" "$out"
for try in 1 2 3; do bash "$here/GuideShots.sh" "$build" "$out" && break; [ "$try" = 3 ] && exit 1; done  # the README's five steps
ls -l "$out"
