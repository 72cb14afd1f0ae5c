#!/usr/bin/env bash
# Installs what is missing, builds and runs every test in the release and the sanitizer
# build and in the browser build (its engine and rules tests under node, its end-to-end
# tests in chromium), then makes the Debian package, checks it, installs it and plays the
# installed game.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# shellcheck source=scripts/apt.sh
source scripts/apt.sh
scripts/setup.sh --test --web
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

# Every fuzz target for a short while from its committed seeds (scripts/fuzz.sh runs one longer);
# a failing input fails the run. The runs take fixed random choices, so that a failure here
# repeats (BOXFALL_FUZZ_SEED= empty takes new ones each run).
fuzz_seconds="${BOXFALL_FUZZ_SECONDS:-20}"
export BOXFALL_FUZZ_SEED="${BOXFALL_FUZZ_SEED-1}"
for target in $(scripts/fuzz.sh --list); do
    status=0
    scripts/fuzz.sh "$target" "$fuzz_seconds" || status=$?
    if [ "$status" -eq 3 ]; then
        echo "== fuzz: skipped, clang's libFuzzer is not installed"
        break
    fi
    [ "$status" -eq 0 ] || exit "$status"
done

scripts/package.sh
deb="$(realpath build/release/boxfall_*.deb)"

# The package is installed for the whole machine: one check at a time, and a package that
# was not there before goes again afterwards.
exec 9>/tmp/boxfall-package-check.lock
flock 9
play="$(mktemp -d)"
remove_after=0
finish() {
    rm -rf "$play"
    [ "$remove_after" -eq 0 ] || apt_quietly "removing the package again" remove boxfall
}
trap finish EXIT
dpkg-query -W -f='${Status}' boxfall 2>/dev/null | grep -q "install ok installed" || remove_after=1
apt_quietly "installing $(basename "$deb")" install "$deb"

echo "== installed: play the installed game from outside the checkout"
if grep -qF "$(pwd)" "$(command -v boxfall)"; then
    echo "installed: $(command -v boxfall) holds the path of the checkout $(pwd)" >&2
    exit 1
fi
(
    cd "$play"
    export XDG_DATA_HOME="$play/saves"
    boxfall --version
    boxfall --check-levels /usr/share/boxfall/levels >levels.jsonl
    echo "checked $(wc -l <levels.jsonl) installed levels"
    # A Classic game: pieces moved, turned and dropped fast until some have landed.
    printf '%s\n' "call UIHome.ChangeMode 2" "seconds 1" "call ControlGame.MoveHorizontal true" \
        "frames 20" "call ControlGame.StopHorizontal" "call ControlGame.Rotate" \
        "call ControlGame.IncreaseSpeed" "seconds 8" "dump" "quit" |
        boxfall --headless --script - --seed 7 >classic.json
    grep -q '"gameMode":2' classic.json
    grep -o '"board":\[[^]]*\]' classic.json | grep -q '[1-9]' ||
        { echo "installed: no piece landed in the Classic game: $(cat classic.json)" >&2; exit 1; }
    printf '%s\n' "call UIHome.ChangeMode 2" "seconds 2" |
        SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
            boxfall --script - --screenshot classic.png --after-frames 120 >/dev/null
    file classic.png | grep -q 'PNG image data, 720 x 1280' ||
        { echo "installed: the screenshot is not a 720 x 1280 PNG: $(file classic.png)" >&2; exit 1; }
    echo "played a Classic game and took a screenshot"
)
