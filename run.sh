#!/usr/bin/env bash
# Installs what is missing, builds Tagwright in Release and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}"
build "$ROOT/build/release" Release -DTAGWRIGHT_TESTS=OFF -DTAGWRIGHT_BENCH=OFF

# The window, on the desktop; it keeps its settings in VomoSett.txt in the current directory.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$ROOT/build/release/src/app/tagwright" "$@"
fi

# Without a desktop, show what the barcode encoder makes of a few texts.
echo "No display to open the window on (DISPLAY is not set)."
cli="$ROOT/build/release/src/cli/tagwright-cli"
demo() {
  printf '%-22s %-18s -> ' "$1" "$2"
  "$cli" encode --type "$1" "$2" || true
}
echo "Tagwright barcode text for the barcode font:"
demo "Code 39" "TAGWRIGHT 1"
demo "Code 128 - type B" "Tagwright"
demo "EAN-13" "590123412345"
demo "UPC-A" "03600029145"
demo "Interleaved 2 of 5" "1234567"
demo "Code 39" "lower case"
picture="$ROOT/build/release/tagwright-demo.png"
"$cli" barcode --type "EAN-13" "590123412345" --out "$picture" && echo "An EAN-13 as bars: $picture"
echo
echo "Try: $cli --help"
