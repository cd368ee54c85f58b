#!/usr/bin/env bash
# Installs what is missing (test tools included), builds and runs every test through CTest.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/common.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build "$ROOT/build/test" RelWithDebInfo -DTAGWRIGHT_TESTS=ON -DTAGWRIGHT_BENCH=ON

cd "$ROOT/build/test"
ctest --output-on-failure --timeout 600 -j"$(nproc)"
