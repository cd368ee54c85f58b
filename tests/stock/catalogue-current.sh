#!/usr/bin/env bash
# catalogue-current.sh PYTHON SOURCE_DIR OUT: remakes the label stock catalogue from the
# installed glabels-data into OUT and compares it with the committed one. Exit 77 (skipped)
# where glabels-data is not installed.
set -euo pipefail
python="$1" source="$2" out="$3"
templates=/usr/share/libglabels-3.0/templates

if [ ! -f "$templates/paper-sizes.xml" ]; then
  echo "skipped: glabels-data is not installed ($templates)"
  exit 77
fi
"$python" "$source/scripts/make-stock-catalogue.py" --templates "$templates" --out "$out"
if ! diff -u "$source/resources/stock/catalogue.tsv" "$out" > "$out.diff"; then
  head -40 "$out.diff"
  echo "resources/stock/catalogue.tsv differs from what scripts/make-stock-catalogue.py makes of the"
  echo "installed glabels-data ($(wc -l < "$out.diff") lines of diff in $out.diff): remake it."
  exit 1
fi
echo "resources/stock/catalogue.tsv is what the installed glabels-data gives."
