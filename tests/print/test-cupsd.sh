#!/bin/bash
# The print tests' own CUPS scheduler: its configuration, spool, state and logs in a folder of
# the build tree, listening on its own port of 127.0.0.1, with a queue "TagwrightPDF" whose
# device writes each job as a PDF into that folder's "out". Nothing outside the folder is
# created or changed, and a scheduler the machine runs itself is left alone. A second PDF
# queue, "TagwrightLetter", prints on Letter into "out-letter", and a third, "TagwrightPDFMargins",
# on A4 with 10 mm of every edge unprintable, as many laser printers have, into "out-margins".
#
# Two label printers as well, CUPS's Zebra ZPL driver on 2 x 1 inch labels, whose device is a
# socket on 127.0.0.1 that a test listens on to receive what the printer would get:
# "TagwrightZebra203" at 203 dpi on port PORT+1 and "TagwrightZebra300" at 300 dpi on PORT+2.
#
#   test-cupsd.sh start DIR PORT   start it (once) and make the queues ready and empty
#   test-cupsd.sh reset DIR PORT   start it again if it was stopped; the queues ready and empty
#   test-cupsd.sh stop DIR PORT    stop it by its process id
#
# Clients reach it through CUPS_SERVER=127.0.0.1:PORT. Needs root, as cupsd does.
set -euo pipefail

action=$1
DIR=$(realpath -m "$2")
PORT=$3
QUEUE=TagwrightPDF
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export CUPS_SERVER=127.0.0.1:$PORT

running() { [ -f "$DIR/cupsd.pid" ] && kill -0 "$(cat "$DIR/cupsd.pid")" 2>/dev/null; }

stop() {
  running || return 0
  local pid
  pid=$(cat "$DIR/cupsd.pid")
  kill "$pid"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && kill -9 "$pid"
  rm -f "$DIR/cupsd.pid"
}

configure() {
  mkdir -p "$DIR"/{conf,spool/tmp,cache,state,log,out,lib/backend}
  # cupsd runs filters as "lp": the spool and the out folder must be reachable for it.
  chmod 0755 "$DIR" "$DIR/lib" "$DIR/lib/backend"
  for part in filter daemon cgi-bin monitor notifier driver; do
    ln -sfn "/usr/lib/cups/$part" "$DIR/lib/$part"
  done
  # Network printers for the tests that listen as a printer's port.
  ln -sfn /usr/lib/cups/backend/socket "$DIR/lib/backend/socket"
  cat >"$DIR/conf/cups-files.conf" <<CONF
ServerRoot $DIR/conf
RequestRoot $DIR/spool
TempDir $DIR/spool/tmp
CacheDir $DIR/cache
StateDir $DIR/state
ServerBin $DIR/lib
ErrorLog $DIR/log/error_log
AccessLog $DIR/log/access_log
PageLog $DIR/log/page_log
FileDevice No
CONF
  cat >"$DIR/conf/cupsd.conf" <<CONF
LogLevel warn
# Every request in the access log: the tests count how often the server is asked what.
AccessLogLevel all
Listen 127.0.0.1:$PORT
Browsing Off
WebInterface No
DefaultAuthType None
MaxJobs 0
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
}

start() {
  running && return 0
  [ -f "$DIR/conf/cupsd.conf" ] || configure
  # The device of the PDF queues: ours, so that no file of a user's is written; the tree's own
  # version each time.
  install -m 0700 "$HERE/tagwright-pdf-backend.sh" "$DIR/lib/backend/tagwright-pdf"
  # Its own output goes to its log: the test that starts it must not wait on it.
  cupsd -f -c "$DIR/conf/cupsd.conf" -s "$DIR/conf/cups-files.conf" </dev/null >>"$DIR/log/cupsd.out" 2>&1 &
  echo $! >"$DIR/cupsd.pid"
  for _ in $(seq 1 100); do
    lpstat -r 2>/dev/null | grep -q 'is running' && return 0
    running || break
    sleep 0.1
  done
  echo "the tests' cupsd did not start; its log:" >&2
  cat "$DIR/log/error_log" >&2 2>/dev/null || true
  exit 1
}

# queue_ready NAME: enabled, accepting, and without jobs; a label job left over would keep
# retrying its socket and hold up later tests.
queue_ready() {
  cupsenable "$1"
  cupsaccept "$1"
  cancel -a "$1" 2>/dev/null || true
}

# The PDF queues take the page as PDF, as CUPS's pdftopdf leaves it (paper, no scaling), so that
# what they write keeps its text for pdftotext; the driver's own PPD would turn it into PostScript
# first, which keeps the ink but not the letters.
# pdf_ppd [A4_IMAGEABLE_AREA]: the PPD's file, with the printable area of A4 given in points.
pdf_ppd() {
  local area="${1:-0 0 595 842}" ppd="$DIR/conf/tagwright-pdf${1:+-margins}.ppd"
  sed -e 's|^\*% cupsFilter:.*|*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"|' \
    -e "s|^\\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: \"$area\"|" \
    /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd >"$ppd"
  echo "$ppd"
}

# pdf_queue NAME OUT A4_AREA [lpadmin options...]: a queue of the PDF-writer driver writing into
# OUT, A4's printable area as given ("" for the whole sheet), ready and empty.
pdf_queue() {
  local name=$1 out=$2 area=$3
  shift 3
  mkdir -p "$out"
  if ! lpstat -v "$name" >/dev/null 2>&1; then
    lpadmin -p "$name" -E -v "tagwright-pdf:$out" -P "$(pdf_ppd "$area")" "$@"
  fi
  queue_ready "$name"
  find "$out" -maxdepth 1 -type f -delete
}

# label_queue NAME DPI PORT: a Zebra ZPL label printer on 2 x 1 inch labels whose device is
# the socket 127.0.0.1:PORT, ready and empty.
label_queue() {
  local name=$1 dpi=$2 port=$3
  if ! lpstat -v "$name" >/dev/null 2>&1; then
    lpadmin -p "$name" -E -v "socket://127.0.0.1:$port" -m drv:///sample.drv/zebra.ppd \
      -o PageSize=w144h72 -o Resolution="$dpi"
  fi
  queue_ready "$name"
}

ready() {
  pdf_queue "$QUEUE" "$DIR/out" ""
  pdf_queue TagwrightLetter "$DIR/out-letter" "" -o PageSize=Letter
  pdf_queue TagwrightPDFMargins "$DIR/out-margins" "28.35 28.35 566.65 813.65"
  label_queue TagwrightZebra203 203dpi $((PORT + 1))
  label_queue TagwrightZebra300 300dpi $((PORT + 2))
  lpadmin -d "$QUEUE"
}

case "$action" in
  start | reset) start; ready ;;
  stop) stop ;;
  *) echo "usage: $0 start|reset|stop DIR PORT" >&2; exit 2 ;;
esac
