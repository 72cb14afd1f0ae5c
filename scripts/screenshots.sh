#!/usr/bin/env bash
# Remakes the README's screenshots with the game's own --screenshot option, without a display.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
binary="${1:-build/release/boxfall}"
store="$(mktemp -d)"
trap 'rm -rf "$store"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

shoot() {  # name, frames, script lines...
    local name="$1" frames="$2"
    shift 2
    printf '%s\n' "$@" | "$binary" --script - --screenshot "docs/$name.png" \
        --after-frames "$frames" --store "$store/$name.sqlite3" --seed 11 >/dev/null
}

shoot home 2 "frames 2"
shoot levels 3 "call UIHome.ChangeMode 0" "frames 3"
# A Classic game a few pieces in: pieces moved and dropped so the board shows some play.
shoot classic 999999 "call UIHome.ChangeMode 2" \
    "seconds 1.1" "call ControlGame.MoveHorizontal true" "frames 20" "call ControlGame.StopHorizontal" \
    "call ControlGame.IncreaseSpeed" "seconds 1.5" "call ControlGame.DecreaseSpeed" \
    "seconds 0.6" "call ControlGame.MoveHorizontal false" "frames 30" "call ControlGame.StopHorizontal" \
    "call ControlGame.Rotate" "call ControlGame.IncreaseSpeed" "seconds 1.5" "call ControlGame.DecreaseSpeed" \
    "call ControlGame.Hold" "seconds 1.2"
# The end-to-end test's scripts: the settings screen worked from the keyboard, a game
# played by touch.
shoot_script() {  # name, frames, script file
    "$binary" --script "$3" --screenshot "docs/$1.png" --after-frames "$2" \
        --store "$store/$1.sqlite3" --seed 11 >/dev/null
}
shoot_script settings 3 tests/desktop/scripts/settings_keyboard.txt
shoot_script gesture 66 tests/desktop/scripts/touch_gesture.txt
# Three Hard mode games dropped to their end, then the records screen.
game=("call UIHome.ChangeMode 1")
for piece in $(seq 1 14); do game+=("call ControlGame.HardDrop" "frames 31"); done
game+=("call ControlGame.GameOver" "frames 3" "call ControlGame.Restart" "frames 61")
shoot records 999999 "${game[@]}" "call ControlGame.MoveHorizontal true" "frames 40" \
    "call ControlGame.StopHorizontal" "${game[@]:1}" "${game[@]:1}" \
    "call ControlGame.ReturnHome" "call UIRecords.Open" "call UIRecords.ShowMode 1" "frames 2"
shoot level-card 3 "call UIHome.ChangeMode 0" "frames 1" "click 112 250" "frames 2"
echo "wrote docs/home.png docs/levels.png docs/classic.png docs/settings.png docs/gesture.png" \
    "docs/records.png docs/level-card.png"
