#!/usr/bin/env bash
# Installs what is missing, then builds the browser build (the web preset, through Debian's
# emscripten): the page in build/web/page and the engine and rules tests as wasm programs.
# Arguments go to the configure step, e.g. -DBOXFALL_ASSETS_TOOL=build/release/boxfall_assets.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh --web
if ! command -v emcmake >/dev/null 2>&1; then
    echo "build_web: emcmake not found; install Debian's emscripten (apt-get install emscripten)" >&2
    exit 1
fi
# emcmake would name a node flag that Node 20 refuses as the test runner; plain node serves.
emcmake cmake --preset web -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" "$@" >/dev/null
cmake --build --preset web -j "$(nproc)"
