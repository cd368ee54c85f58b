#!/bin/bash
# Sets up the printer the print tests send their pages to: a cups-pdf queue "TagwrightPDF"
# as the default of the local CUPS server, with its output directory emptied. Starts cupsd
# when it is not running. Needs root, as cupsd and lpadmin do.
set -euo pipefail

QUEUE=TagwrightPDF

if ! lpstat -r >/dev/null 2>&1 || ! lpstat -r | grep -q 'is running'; then
  cupsd
  for _ in $(seq 1 100); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    sleep 0.1
  done
fi
lpstat -r | grep -q 'is running' || { echo "cupsd did not start" >&2; exit 1; }

lpadmin -p "$QUEUE" -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -o pdftops-renderer-default=pdftops
lpadmin -d "$QUEUE"
cupsenable "$QUEUE"
cupsaccept "$QUEUE"
cancel -a "$QUEUE" 2>/dev/null || true

# cups-pdf writes into the "Out" directory of its configuration, ${HOME} being the job's user's.
out=$(sed -n 's/^Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf | tail -n 1)
out=${out:-'${HOME}/PDF'}
out=${out//'${HOME}'/$HOME}
mkdir -p "$out"
find "$out" -maxdepth 1 -type f -name '*.pdf' -delete
echo "$out"
