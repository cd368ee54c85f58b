#!/bin/sh
# The device of the print tests' PDF queues: each job, as the print server's filters made it (a
# PDF on the queue's paper), written into the folder that the device URI names:
# tagwright-pdf:/path/to/out. The file appears whole, under its job number.
if [ $# -eq 0 ]; then
  echo 'file tagwright-pdf "Unknown" "Tagwright test PDF writer"'
  exit 0
fi
out=${DEVICE_URI#tagwright-pdf:}
job=$1
tmp="$out/.job-$job"
if [ $# -ge 6 ]; then cat "$6" >"$tmp.in"; else cat >"$tmp.in"; fi || exit 1
# Ghostscript 10's new PDF interpreter loses the letters of Qt's fonts beyond ASCII (it takes
# only the low byte of their ToUnicode arrays: "Łódź" came out as "Aód{", "€" as "¬") and its
# ligatures, so pdftotext could no longer read them; the older one keeps them. Its word that it
# is old goes to the server's log.
gs -q -dSAFER -dBATCH -dNOPAUSE -dNEWPDF=false -dAutoRotatePages=/None -sDEVICE=pdfwrite -sOutputFile="$tmp.pdf" "$tmp.in" >&2 || { rm -f "$tmp.in" "$tmp.pdf"; exit 1; }
rm -f "$tmp.in"
mv "$tmp.pdf" "$out/job-$job.pdf"
