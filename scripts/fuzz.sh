#!/usr/bin/env bash
# Fuzzes one target of tests/fuzz/ for a number of seconds with libFuzzer (clang), ASan and UBSan:
#
#   scripts/fuzz.sh TARGET SECONDS      e.g. scripts/fuzz.sh level 600
#   scripts/fuzz.sh --coverage TARGET   the source lines its inputs so far reach (llvm-cov)
#   scripts/fuzz.sh --list              the targets
#
# The run starts from the committed seeds (tests/fuzz/corpus/TARGET) and keeps what it learns in
# build/fuzz/corpus/TARGET, so a later run goes on from there. A failing input is written to
# build/fuzz/findings/TARGET/ and the script exits 1: fix the fault, and commit the input to
# tests/fuzz/findings/TARGET/ together with a test that names the fault, so that the test suite
# replays it in every build. Exits 3 when clang's libFuzzer is not installed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

targets() {
    for source in tests/fuzz/*_fuzz.cpp; do
        basename "$source" _fuzz.cpp
    done
}

usage() {
    echo "usage: scripts/fuzz.sh TARGET SECONDS | --coverage TARGET | --list" >&2
    echo "targets: $(targets | tr '\n' ' ')" >&2
    exit 2
}

mode=fuzz
case "${1:-}" in
    --list)
        targets
        exit 0
        ;;
    --coverage)
        mode=coverage
        shift
        [ $# -eq 1 ] || usage
        ;;
    *) [ $# -eq 2 ] || usage ;;
esac
target="$1"
seconds="${2:-}"
[[ " $(targets | tr '\n' ' ') " == *" $target "* ]] || { echo "fuzz.sh: no target '$target'" >&2; usage; }
if [ "$mode" = fuzz ] && ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz.sh: SECONDS must be a whole number" >&2
    usage
fi

# libFuzzer comes with clang (Debian: clang and libclang-rt-14-dev, in scripts/packages-test.txt).
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$probe/probe.cpp"
if ! command -v clang++ >/dev/null 2>&1 ||
    ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
    echo "fuzz.sh: clang++ with libFuzzer is not installed (scripts/setup.sh --test installs it)" >&2
    exit 3
fi

corpus="build/fuzz/corpus/$target"
findings="build/fuzz/findings/$target"
mkdir -p "$corpus" "$findings"

# The files where each target reads its input, for the coverage report.
readers() {
    case "$1" in
        level) echo src/store/create_map.cpp src/store/level_loader.cpp ;;
        replay_text) echo src/replay/replay_text.cpp src/replay/replay_player.cpp ;;
        saved_game) echo src/store/game_manager.cpp src/store/level_progress.cpp src/flow/game_start.cpp ;;
        script) echo src/app/script_driver.cpp src/scene/operations.cpp ;;
        settings) echo src/scene/settings.cpp src/scene/settings_reader.cpp ;;
        store_json) echo src/store/json_helper.cpp ;;
        store_item) echo src/engine/prefs/snapshot_store.cpp src/engine/prefs/stored_text.cpp src/engine/prefs/row_tables.cpp ;;
    esac
}

if [ "$mode" = coverage ]; then
    command -v llvm-cov >/dev/null 2>&1 && command -v llvm-profdata >/dev/null 2>&1 || {
        echo "fuzz.sh: llvm-cov and llvm-profdata are not installed (package llvm)" >&2
        exit 3
    }
    # No compiler cache here: it would record the sources under other paths than src/.
    cmake --preset fuzz-coverage >/dev/null
    cmake --build --preset fuzz-coverage -j "$(nproc)" --target "fuzz_$target" >/dev/null
    binary="build/fuzz-coverage/fuzz_$target"
    profile="build/fuzz-coverage/$target"
    rm -f "$profile".*.profraw
    LLVM_PROFILE_FILE="$profile.%p.profraw" "$binary" "$corpus" "tests/fuzz/corpus/$target" \
        "tests/fuzz/findings/$target"
    llvm-profdata merge -sparse "$profile".*.profraw -o "$profile.profdata"
    rm -f "$profile".*.profraw
    echo "== lines of the game's sources that the inputs of $target reach"
    report=(llvm-cov report "$binary" -instr-profile="$profile.profdata" -show-functions=false
            -show-region-summary=false -show-branch-summary=false)
    # shellcheck disable=SC2046
    "${report[@]}" $(readers "$target") | grep -v '^---' | sed 's/^/    /'
    "${report[@]}" src | tail -1 |
        awk '{ print "    all of src/: " $5 " lines, " $6 " missed, " $7 " covered" }'
    exit 0
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "fuzz_$target" >/dev/null
dict=()
[ -f "tests/fuzz/dict/$target.dict" ] && dict=(-dict="tests/fuzz/dict/$target.dict")
# BOXFALL_FUZZ_SEED fixes libFuzzer's random choices, so that a run from the same corpus
# repeats (the test script's runs); without it every run takes new ones.
seed=()
[ -n "${BOXFALL_FUZZ_SEED:-}" ] && seed=(-seed="$BOXFALL_FUZZ_SEED")
log="build/fuzz/$target.log"

echo "== fuzz $target for ${seconds}s (log: $log)"
status=0
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" "${seed[@]}" \
    "$corpus" "tests/fuzz/corpus/$target" >"$log" 2>&1 || status=$?

# The last status line and the final counters: executions and coverage (edges, features).
grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE)' "$log" | tail -1 || true
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" || true
if [ "$status" -ne 0 ]; then
    echo "fuzz.sh: $target failed (exit $status); the input and the report:" >&2
    ls -1 "$findings"/* 2>/dev/null >&2 || true
    grep -E -A20 'ERROR|check failed|runtime error|deadly signal|timeout' "$log" | head -40 >&2 || true
    exit 1
fi
