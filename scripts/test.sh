#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test in the release and the
# sanitizer build.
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

# Every fuzz target for a short while from its committed seeds (scripts/fuzz.sh runs one longer);
# a failing input fails the run.
fuzz_seconds="${BOXFALL_FUZZ_SECONDS:-20}"
for target in $(scripts/fuzz.sh --list); do
    status=0
    scripts/fuzz.sh "$target" "$fuzz_seconds" || status=$?
    if [ "$status" -eq 3 ]; then
        echo "== fuzz: skipped, clang's libFuzzer is not installed"
        break
    fi
    [ "$status" -eq 0 ] || exit "$status"
done
