#!/bin/bash
# The item list benchmarks against a PostgreSQL server beside the same on SQLite files: a
# throwaway cluster is started for them (as the tests start theirs) and removed afterwards.
#   bench/items-on-postgres.sh BUILD_DIR     (a Release build: cmake -DCMAKE_BUILD_TYPE=Release)
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUILD=$(realpath "${1:?usage: $0 BUILD_DIR}")
DIR=$(mktemp -d /tmp/tagwright-bench-pg.XXXXXX)
trap 'bash "$HERE/../tests/items/test-postgres.sh" stop "$DIR"; rm -rf "$DIR"' EXIT
bash "$HERE/../tests/items/test-postgres.sh" start "$DIR"
export TAGWRIGHT_BENCH_SERVER=$(cat "$DIR/location")
"$BUILD/bench/tagwright_items_bench"
"$BUILD/bench/tagwright_item_sheet_bench" --benchmark_filter='BM_ItemSheets(OnServer)?/5000'
