#!/usr/bin/env bash
# The tickets of 5,000 different items, one each, 24 to an A4 page (Avery L7159: 3 across,
# 8 down, 63.5 x 33.9 mm), each with the item's name, both its prices and its own EAN-13:
# rendered by tagwright-cli from its item list, and by glabels-3-batch merging the same rows
# from CSV onto the same sheet. Prints each one's wall time and peak resident memory (GNU time)
# and processor time, and the ratios (on a machine shared with other work the processor
# time is the steadier of the two). Run by hand against a Release build:
#
#   bench/items-vs-glabels.sh build-release [ITEMS]
#
# tagwright-cli renders until the selection ends, as a shop's run does. The item that ends a
# page opens the next one again (its auto-count restarts with every sheet), so its ITEMS
# tickets take 1 + (ITEMS - 24) / 23 pages, rounded up, and one ticket more a page after the
# first: 218 pages and 5,217 tickets against glabels's 209 pages and 5,000 labels. Both PDFs
# are checked before anything is compared: those pages, that many price lines, every item's
# name, and the barcodes of the first page read back with zbarimg.
# Installs what it needs that the tests do not (glabels, time), as ./test.sh installs theirs.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD_DIR [ITEMS]" >&2
  exit 2
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=../scripts/common.sh
source "$here/../scripts/common.sh"
ensure_packages "${BENCH_PACKAGES[@]}" poppler-utils zbar-tools
cli="$(cd "$1" && pwd)/src/cli/tagwright-cli"
items="${2:-5000}"
settings="$here/ItemSheetSettings.txt"
for tool in "$cli" glabels-3-batch /usr/bin/time pdfinfo pdftotext pdftoppm zbarimg; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing" >&2; exit 2; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/items-vs-glabels.XXXXXX")"
trap 'rm -rf "$work"' EXIT
gl_pages=$(( (items + 23) / 24 ))
tw_pages=$(( items <= 24 ? 1 : 1 + (items - 24 + 22) / 23 ))

# Item i (from 1), as bench/ItemSheetBench.cpp makes it: a 12-digit barcode whose check digit
# each program adds itself, a name, a stock number, and prices with 20 % tax rounded half up.
awk -v n="$items" 'BEGIN {
  split("rolled oats 500 g,green tea 20 bags,olive oil 1 l,rye bread,goat cheese 200 g,apple juice 1 l,dark chocolate,basmati rice 1 kg", kind, ",")
  print "barcode,item_name,stock_no,normal_price_excl,normal_price_incl"
  for (i = 1; i <= n; i++) {
    excl = 100 + (i * 37) % 9900
    incl = int((excl * 6 + 2) / 5)
    printf "2%011d,Item %d %s,S%d,%d.%02d,%d.%02d\n", i, i, kind[i % 8 + 1], i, int(excl / 100), excl % 100, int(incl / 100), incl % 100
  }
}' > "$work/items.csv"

# The same sheet for glabels: the template's geometry, and the lines where the settings put
# them (the text 3 mm in from the label's left edge and 2 mm down from its top), in the same
# font: the name in bold, then the price line, then the barcode with its digits.
cat > "$work/items.glabels" <<'EOF'
<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Avery" part="L7159" size="A4" description="Labels 63.5 x 33.9 mm, 24 a sheet">
    <Meta category="label"/>
    <Label-rectangle id="0" width="63.5mm" height="33.9mm" round="1.5mm" x_waste="0mm" y_waste="0mm">
      <Markup-margin size="1.5mm"/>
      <Layout nx="3" ny="8" x0="7.25mm" y0="12.9mm" dx="66mm" dy="33.9mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="3mm" y="2mm" w="57.5mm" h="4.5mm" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="Liberation Sans" font_size="10" font_weight="Bold" font_italic="False" color="0x000000ff" line_spacing="1"><Field name="item_name"/></Span>
    </Object-text>
    <Object-text x="3mm" y="6.2mm" w="57.5mm" h="4.5mm" justify="Left" valign="Top" auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="Liberation Sans" font_size="10" font_weight="Bold" font_italic="False" color="0x000000ff" line_spacing="1"><Field name="normal_price_excl"/> excl tax. <Field name="normal_price_incl"/> incl tax</Span>
    </Object-text>
    <Object-barcode x="3mm" y="10.4mm" w="37mm" h="12mm" backend="gnu-barcode" style="EAN-13" text="True" checksum="True" color="0x000000ff" field="barcode" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0"/>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="items.csv"/>
</Glabels-document>
EOF

# measure NAME COMMAND...: runs it with its output kept beside, its wall seconds, peak KiB and
# user and system seconds left in $work/NAME.time.
measure() {
  local name="$1"
  shift
  if ! /usr/bin/time -f "%e %M %U %S" -o "$work/$name.time" "$@" >"$work/$name.out" 2>"$work/$name.err"; then
    echo "$0: $name failed:" >&2
    cat "$work/$name.err" >&2
    exit 1
  fi
}

# check NAME PDF PAGES TICKETS: the pages, a price line a ticket, every item's name, and the
# first page's barcodes.
check() {
  local name="$1" pdf="$2" pages="$3" tickets="$4"
  local got lines names first
  got=$(pdfinfo "$pdf" | awk '/^Pages:/ { print $2 }')
  [ "$got" = "$pages" ] || { echo "$0: $name wrote $got pages, not $pages" >&2; exit 1; }
  pdftotext "$pdf" "$work/$name.txt"
  lines=$(grep -o 'excl tax\. [0-9]*\.[0-9]* incl tax' "$work/$name.txt" | wc -l)
  [ "$lines" = "$tickets" ] || { echo "$0: $name wrote $lines price lines, not $tickets" >&2; exit 1; }
  names=$(grep -o 'Item [0-9]* ' "$work/$name.txt" | sort -u | wc -l)
  [ "$names" = "$items" ] || { echo "$0: $name named $names items, not $items" >&2; exit 1; }
  pdftoppm -r 300 -gray -f 1 -l 1 "$pdf" "$work/$name-page"
  first=$(zbarimg -q --raw "$work/$name-page"*.pgm 2>/dev/null | sort -u | wc -l)
  local want=$(( items < 24 ? items : 24 ))
  [ "$first" = "$want" ] || { echo "$0: $name's first page reads as $first barcodes, not $want" >&2; exit 1; }
}

measure import "$cli" items import --items "$work/items.sqlite" "$work/items.csv"
measure tagwright "$cli" render --settings "$settings" --pages 100000 --out "$work/tagwright.pdf" \
  --items "$work/items.sqlite" --selection all --auto-count 1
measure glabels glabels-3-batch --output "$work/glabels.pdf" --input "$work/items.csv" "$work/items.glabels"
check tagwright "$work/tagwright.pdf" "$tw_pages" $(( items + tw_pages - 1 ))
check glabels "$work/glabels.pdf" "$gl_pages" "$items"

# NAME: its wall seconds, peak KiB and processor seconds.
times() { awk '{ printf "%s %s %.2f\n", $1, $2, $3 + $4 }' "$work/$1.time"; }
read -r import_s import_kib import_cpu < <(times import)
read -r tw_s tw_kib tw_cpu < <(times tagwright)
read -r gl_s gl_kib gl_cpu < <(times glabels)
echo "$items items, one ticket each ($(nproc) cores, $(uname -m))"
printf '%-30s %8s %8s %13s %8s %8s %8s\n' "" "wall s" "CPU s" "peak RSS MiB" "PDF MiB" "pages" "tickets"
row() { printf '%-30s %8.2f %8.2f %13.1f %8s %8s %8s\n' "$1" "$2" "$3" "$(echo "$4 / 1024" | bc -l)" "$5" "$6" "$7"; }
mib() { echo "scale=2; $(stat -c %s "$1") / 1048576" | bc; }
row "tagwright-cli items import" "$import_s" "$import_cpu" "$import_kib" "-" "-" "-"
row "tagwright-cli render --items" "$tw_s" "$tw_cpu" "$tw_kib" "$(mib "$work/tagwright.pdf")" "$tw_pages" $(( items + tw_pages - 1 ))
row "glabels-3-batch --input" "$gl_s" "$gl_cpu" "$gl_kib" "$(mib "$work/glabels.pdf")" "$gl_pages" "$items"
ratio() { echo "scale=1; $1 / $2" | bc -l; }
echo "glabels / tagwright render, wall time:          $(ratio "$gl_s" "$tw_s")x"
echo "glabels / tagwright render, CPU time:           $(ratio "$gl_cpu" "$tw_cpu")x"
echo "glabels / tagwright import + render, wall time: $(ratio "$gl_s" "$(echo "$import_s + $tw_s" | bc -l)")x"
echo "glabels / tagwright import + render, CPU time:  $(ratio "$gl_cpu" "$(echo "$import_cpu + $tw_cpu" | bc -l)")x"
echo "glabels / tagwright render, peak memory:        $(ratio "$gl_kib" "$tw_kib")x"
