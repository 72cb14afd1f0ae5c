#!/usr/bin/env bash
# Whole-process figures of the desktop build, as a player's machine sees them: on a virtual
# X server of its own (Xvfb, no GPU), the time from exec to the window and to its first
# frame, memory on the home screen and in a Classic game, the processor time of the game and
# of the X server (which does the drawing the game asks for), wakeups of the game, and
# screen redraws a second. Each run starts from an empty store; the table gives medians.
#
#   bench/whole.sh [--runs N] [--seconds S] [--binary PATH]
#
# Needs the release build (cmake --preset release && cmake --build --preset release), which
# makes build/release/window_probe, and Xvfb and xdotool (scripts/packages.txt). Sound is
# off, as on a machine without a sound device, so that no sound server changes the figures.
# Other work on the machine disturbs the timings: compare figures of one run of this script.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root=$PWD

runs=3 seconds=10 binary=$root/build/release/boxfall
while [ $# -gt 0 ]; do
    case $1 in
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --binary) binary=$2; shift 2 ;;
    *) echo "usage: bench/whole.sh [--runs N] [--seconds S] [--binary PATH]" >&2; exit 2 ;;
    esac
done
probe=$(dirname "$binary")/window_probe
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || {
        echo "whole.sh: $tool is missing: run scripts/setup.sh --test (Debian packages xvfb, xdotool)" >&2
        exit 1
    }
done
[ -x "$binary" ] && [ -x "$probe" ] || {
    echo "whole.sh: no $binary or $probe: build the release preset first" >&2
    exit 1
}

work=$(mktemp -d)
xvfb=""
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the descriptor given.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "whole.sh: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=:$(head -1 "$work/display")
export SDL_AUDIODRIVER=none

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }
switches() { awk '/ctxt_switches/ {s += $2} END {print s}' /proc/"$1"/task/*/status 2>/dev/null; }
kib() { awk -v key="$2:" '$1 == key {print $2}' /proc/"$1"/status; }

# One window of `seconds`: "game_cpu_pct server_cpu_pct wakeups_per_s redraws_per_s".
measure() {
    local pid=$1 game0 server0 wakes0 t0 redraws game1 server1 wakes1 t1
    game0=$(cpu_ns "$pid") server0=$(cpu_ns "$xvfb") wakes0=$(switches "$pid") t0=$(date +%s.%N)
    redraws=$("$probe" redraws "$seconds" | sed -n 's/.*per_second=\([0-9.]*\).*/\1/p')
    game1=$(cpu_ns "$pid") server1=$(cpu_ns "$xvfb") wakes1=$(switches "$pid") t1=$(date +%s.%N)
    awk -v a="$game0" -v b="$game1" -v c="$server0" -v d="$server1" -v e="$wakes0" \
        -v f="$wakes1" -v t0="$t0" -v t1="$t1" -v r="$redraws" 'BEGIN {
            w = t1 - t0
            printf "%.3f %.3f %.2f %s\n", (b - a) / 1e7 / w, (d - c) / 1e7 / w, (f - e) / w, r }'
}

: >"$work/results"
for run in $(seq "$runs"); do
    echo "run $run of $runs ..." >&2
    mkdir -p "$work/home$run"
    line=$(HOME=$work/home$run XDG_DATA_HOME=$work/home$run "$probe" start --timeout 30 -- \
        "$binary" --store "$work/home$run/prefs.sqlite3" --levels "$root/data/levels" \
        --settings "$root/data/settings.json" 2>>"$work/game.log")
    game=$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' <<<"$line")
    window=$(sed -n 's/.*window=\(0x[0-9a-f]*\).*/\1/p' <<<"$line")
    mapped=$(sed -n 's/.*map_ms=\([0-9.]*\).*/\1/p' <<<"$line")
    frame=$(sed -n 's/.*first_frame_ms=\([0-9.]*\).*/\1/p' <<<"$line")
    sleep 3
    menu_rss=$(kib "$game" VmRSS)
    read -r menu_cpu menu_server menu_wakes menu_redraws <<<"$(measure "$game")"
    # CLASSIC is the third button below the highlight's start.
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    for key in Down Down Down Return; do xdotool key "$key"; sleep 0.3; done
    sleep 3
    game_rss=$(kib "$game" VmRSS)
    read -r game_cpu game_server game_wakes game_redraws <<<"$(measure "$game")"
    peak=$(kib "$game" VmHWM)
    kill "$game"
    for _ in $(seq 40); do kill -0 "$game" 2>/dev/null || break; sleep 0.05; done
    game=""
    echo "$mapped $frame $menu_rss $game_rss $peak $menu_cpu $menu_server $game_cpu $game_server" \
        "$menu_wakes $game_wakes $menu_redraws $game_redraws" >>"$work/results"
done

# Median, least and most of column `col` (1-based), through `scale`.
stat() {
    awk -v col="$1" '{print $col}' "$work/results" | sort -g | awk -v scale="$2" -v fmt="$3" '
        {v[NR] = $1 * scale}
        END {
            m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf fmt " (" fmt " to " fmt ")", m, v[1], v[NR] }'
}
echo
echo "Boxfall $(git -C "$root" describe --always --dirty 2>/dev/null || echo "?"), $runs runs, " \
    "windows of $seconds s, $(uptime | sed 's/.*load/load/')"
echo
echo "| figure | median (least to most) |"
echo "|---|---|"
echo "| exec to window mapped, ms | $(stat 1 1 %.1f) |"
echo "| exec to first frame, ms | $(stat 2 1 %.1f) |"
echo "| RSS on the home screen, MiB | $(stat 3 0.0009765625 %.1f) |"
echo "| RSS in a game, MiB | $(stat 4 0.0009765625 %.1f) |"
echo "| peak RSS, MiB | $(stat 5 0.0009765625 %.1f) |"
echo "| CPU on the home screen, game, % of a core | $(stat 6 1 %.2f) |"
echo "| CPU on the home screen, X server, % | $(stat 7 1 %.2f) |"
echo "| CPU in a game, game, % | $(stat 8 1 %.2f) |"
echo "| CPU in a game, X server, % | $(stat 9 1 %.2f) |"
echo "| wakeups a second, home screen | $(stat 10 1 %.2f) |"
echo "| wakeups a second, game | $(stat 11 1 %.2f) |"
echo "| redraws a second, home screen | $(stat 12 1 %.2f) |"
echo "| redraws a second, game | $(stat 13 1 %.2f) |"
