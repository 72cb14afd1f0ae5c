#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test in the release and the
# sanitizer build, then the browser build: its engine and rules tests under node and its
# end-to-end tests in chromium.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
jobs="$(nproc)"
for preset in release asan; do
    echo "== $preset: configure and build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    echo "== $preset: test"
    ctest --preset "$preset" -j "$jobs"
done
echo "== web: configure and build"
# The release build's native tool makes the page's atlas and icons.
scripts/build_web.sh -DBOXFALL_ASSETS_TOOL="$PWD/build/release/boxfall_assets"
echo "== web: engine and rules tests in wasm"
ctest --preset web -j "$jobs"
echo "== web: end-to-end tests in chromium"
scripts/web_test_setup.sh
(cd tests/web && node --test)
