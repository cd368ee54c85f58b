#!/usr/bin/env bash
# Installs what is missing (test tools included), builds and runs every test through CTest:
# first the ordinary build, then the same tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzzer for a bounded time under both.
# TAGWRIGHT_FUZZ_SECONDS sets the time of each fuzzer (30 by default).
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

echo "=== Tests ==="
build "$ROOT/build/test" RelWithDebInfo -DTAGWRIGHT_TESTS=ON -DTAGWRIGHT_BENCH=ON
(cd "$ROOT/build/test" && ctest --output-on-failure --timeout 600 -j"$(nproc)")

# Any sanitizer report ends the program with an error, which fails its test. Leaks inside the
# system's own libraries are suppressed by name in tests/sanitizer/lsan.supp; ours are not.
source "$ROOT/tests/sanitizer/environment.sh"

echo "=== Tests under AddressSanitizer and UndefinedBehaviorSanitizer ==="
build "$ROOT/build/sanitize" RelWithDebInfo -DTAGWRIGHT_SANITIZE=ON -DTAGWRIGHT_TESTS=ON -DTAGWRIGHT_BENCH=OFF
(cd "$ROOT/build/sanitize" && ctest --output-on-failure --timeout 900 -j"$(nproc)")

# The fuzzers need clang; the whole program is built with it here, the window and the
# command-line tool too, so that it keeps compiling with clang as well as with gcc above.
echo "=== Fuzzers, ${TAGWRIGHT_FUZZ_SECONDS:-30} s each (everything built with clang) ==="
CC=clang CXX=clang++ build "$ROOT/build/fuzz" RelWithDebInfo \
  -DTAGWRIGHT_FUZZ=ON -DTAGWRIGHT_SANITIZE=ON -DTAGWRIGHT_TESTS=OFF -DTAGWRIGHT_BENCH=OFF \
  -DTAGWRIGHT_FUZZ_SECONDS="${TAGWRIGHT_FUZZ_SECONDS:-30}"
(cd "$ROOT/build/fuzz" && ctest --output-on-failure --timeout 600 -j"$(nproc)")
