#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it.
#   scripts/play.sh [GAME OPTIONS]                     the desktop game
#   scripts/play.sh --web [--host ADDRESS] [--port N]  the browser build, served on 127.0.0.1:8080
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if [ "${1:-}" = "--web" ]; then
    shift
    scripts/build_web.sh
    exec node scripts/serve_web.mjs build/web/page "$@"
fi
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target boxfall
exec build/release/boxfall "$@"
