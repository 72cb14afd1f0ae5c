#!/usr/bin/env bash
# Plays every shipped level with the computer player and writes what it found: docs/levels.md
# and the winning replay of each level under tests/fixtures/levels/, which the tests replay.
# Run it after changing the levels (scripts/make_levels.py) or the rules; give the program
# to use as the first argument (default: the release build).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
program="${1:-build/release/boxfall}"
if [[ ! -x "$program" ]]; then
    echo "validate_levels.sh: no program at $program; build it first (cmake --build --preset release)" >&2
    exit 1
fi
rm -f tests/fixtures/levels/*.replay
"$program" --validate-levels data/levels --seeds 5 --max-pieces 300 \
    --report docs/levels.md --replays tests/fixtures/levels
