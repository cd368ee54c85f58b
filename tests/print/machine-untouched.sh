#!/bin/bash
# What the print tests must leave as they found it: the machine's own print scheduler (still
# running, with the same default printer) and the files a scheduler or a PDF printer keeps
# outside the build tree (its configuration, spool and cache, a user's PDF folder).
#
#   machine-untouched.sh record FILE    note them down before the tests
#   machine-untouched.sh compare FILE   fail where anything differs afterwards
set -euo pipefail

action=$1
FILE=$2

snapshot() {
  # The machine's scheduler on its own socket, never the tests' one.
  local scheduler="none"
  if [ -S /run/cups/cups.sock ]; then
    scheduler="$(env -u CUPS_SERVER -u LPDEST -u PRINTER lpstat -h /run/cups/cups.sock -r -d 2>&1 || true)"
  fi
  echo "scheduler: $scheduler"
  local folders=(/etc/cups /var/spool/cups /var/cache/cups /var/spool/cups-pdf "${HOME:-/root}/PDF")
  for folder in "${folders[@]}"; do
    [ -e "$folder" ] || { echo "absent: $folder"; continue; }
    find "$folder" -printf '%p %s %T@ %m\n' 2>/dev/null | sort
  done
}

case "$action" in
  record) snapshot >"$FILE" ;;
  compare)
    if ! diff -u "$FILE" <(snapshot); then
      echo "The print tests changed the machine outside the build tree (above)." >&2
      exit 1
    fi
    ;;
  *) echo "usage: $0 record|compare FILE" >&2; exit 2 ;;
esac
