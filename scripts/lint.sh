#!/usr/bin/env bash
# The program's C++ checked for its layout (.clang-format) and its names and dropped results
# (.clang-tidy). Installs clang-format and clang-tidy where they are missing.
#
#   scripts/lint.sh format   lays every source file out anew
#   scripts/lint.sh check    says which files are not laid out so (status 1 where any is not)
#   scripts/lint.sh tidy     runs clang-tidy over the sources, from a clang build in build/lint
#                            (status 1 on any finding)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${LINT_PACKAGES[@]}"
cd "$ROOT"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')

case "${1:-check}" in
  format) clang-format -i "${sources[@]}" ;;
  check) clang-format --dry-run -Werror "${sources[@]}" ;;
  tidy)
    # clang's own build: the database of its commands, and the files Qt's tools generate.
    CC=clang CXX=clang++ build "$ROOT/build/lint" Debug -DTAGWRIGHT_TESTS=ON -DTAGWRIGHT_BENCH=ON \
      -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    mapfile -t units < <(git ls-files 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp')
    run-clang-tidy -quiet -p "$ROOT/build/lint" -j "$(nproc)" "${units[@]/#/$ROOT/}"
    ;;
  *) echo "usage: $0 format|check|tidy" >&2; exit 2 ;;
esac
