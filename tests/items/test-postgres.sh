#!/bin/bash
# The item tests' own PostgreSQL server: a throwaway cluster in a new temporary folder, made by
# initdb as an unprivileged user (the "postgres" account where the tests run as root), listening
# on a Unix socket in that folder and on a free port of 127.0.0.1. A cluster the machine runs
# itself is left alone. Where to reach it is written into DIR: "location" holds the libpq URI of
# its "postgres" database (role "tagwright", trusted), "cluster" the temporary folder.
#
#   test-postgres.sh start DIR     make and start it (a cluster already running is kept)
#   test-postgres.sh crash DIR     stop it at once, as a power cut would (pg_ctl stop -m immediate)
#   test-postgres.sh restart DIR   start the stopped cluster again, on the same port
#   test-postgres.sh stop DIR      stop it and remove the temporary folder
set -euo pipefail

action=$1
DIR=$(realpath -m "$2")
BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -x "$BIN/initdb" ] || { echo "PostgreSQL's server programs are missing (package postgresql)" >&2; exit 1; }

# initdb and the server refuse to run as root.
as_owner() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

cluster() { cat "$DIR/cluster" 2>/dev/null; }

running() { [ -n "$(cluster)" ] && as_owner "$BIN/pg_ctl" -D "$(cluster)/data" status >/dev/null 2>&1; }

start_server() {
  local c
  c=$(cluster)
  as_owner "$BIN/pg_ctl" -D "$c/data" -l "$c/server.log" -w -t 30 \
    -o "-p $(cat "$DIR/port") -k $c -c listen_addresses=127.0.0.1" start >/dev/null
}

case $action in
  start)
    running && exit 0
    mkdir -p "$DIR"
    c=$(mktemp -d /tmp/tagwright-pg.XXXXXX)
    [ "$(id -u)" = 0 ] && chown postgres: "$c"
    echo "$c" >"$DIR/cluster"
    as_owner "$BIN/initdb" -D "$c/data" -U tagwright --auth=trust -E UTF8 --locale=C.UTF-8 >"$c/initdb.log"
    # A throwaway cluster: nothing is worth waiting on the disk for. Commits still reach the
    # log before they are answered, so that a server stopped at once keeps what it committed.
    cat >>"$c/data/postgresql.conf" <<CONF
fsync = off
full_page_writes = off
max_connections = 200
CONF
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' >"$DIR/port"
    start_server
    echo "postgresql://tagwright@127.0.0.1:$(cat "$DIR/port")/postgres" >"$DIR/location"
    ;;
  crash)
    running && as_owner "$BIN/pg_ctl" -D "$(cluster)/data" -m immediate -w stop >/dev/null
    ;;
  restart)
    running || start_server
    ;;
  stop)
    if [ -n "$(cluster)" ]; then
      running && as_owner "$BIN/pg_ctl" -D "$(cluster)/data" -m fast -w stop >/dev/null
      rm -rf "$(cluster)"
    fi
    rm -f "$DIR/cluster" "$DIR/location" "$DIR/port"
    ;;
  *)
    echo "usage: $0 start|crash|restart|stop DIR" >&2
    exit 2
    ;;
esac
