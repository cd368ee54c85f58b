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
# Ghostscript's new PDF reader takes only the low byte of the letters that Qt's fonts map to
# (their ToUnicode arrays), so that "Łódź" came out as "Aód{": the former reader keeps them (and
# says on standard output that it is the former).
gs -q -dSAFER -dBATCH -dNOPAUSE -dNEWPDF=false -dAutoRotatePages=/None -sDEVICE=pdfwrite -sOutputFile="$tmp.pdf" "$tmp.in" >/dev/null || { rm -f "$tmp.in" "$tmp.pdf"; exit 1; }
rm -f "$tmp.in"
mv "$tmp.pdf" "$out/job-$job.pdf"
