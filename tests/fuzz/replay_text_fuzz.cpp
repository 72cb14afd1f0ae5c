// Replay texts: the reader takes any bytes; a replay it reads writes back to a text that reads
// as the same replay, and is then played in a game of its own (its saved game, its level, its
// commands at their steps) with the board checked after every step.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/game_session.hpp"
#include "engine/scene/scene.hpp"
#include "fuzz/fuzz_support.hpp"
#include "replay/replay_player.hpp"
#include "replay/replay_text.hpp"

namespace {

// Enough for the commands of a few pieces; the bounds of the text form itself are the reader's.
constexpr int kMaxPlaySteps = 3000;

void RequireWritesBack(const Replay& replay) {
    const std::string text = ReplayToText(replay);
    const ReplayParse again = ParseReplay(text);
    if (!again.error.empty()) fuzz::Fail("the written replay does not read: " + again.error);
    fuzz::Require(again.replay == replay, "the written replay reads as another replay");
    fuzz::Require(ReplayToText(again.replay) == text, "the written text changes when rewritten");
}

void Play(const Replay& replay) {
    GameApp app = fuzz::StartGame(fuzz::ShippedConfig(), ReplayStore(replay), 0);
    UnlockEveryLevel(*app.scene);
    ReplayPlayer& player = app.scene->CreateObject("ReplayPlayer").AddComponent<ReplayPlayer>();
    if (const std::string error = player.Begin(replay); !error.empty()) return;
    fuzz::CheckBoard(*app.scene);
    for (int step = 0; step < kMaxPlaySteps; ++step) {
        player.BeforeStep();
        if (player.Verdict().done) break;
        app.scene->Step();
        player.AfterStep();
        fuzz::CheckBoard(*app.scene);
    }
    const ReplayVerdict& verdict = player.Verdict();
    fuzz::Require(!verdict.done || !verdict.detail.empty(), "a verdict says what it found");
    fuzz::Require(!verdict.matched || player.Steps() == replay.steps,
                  "a replay matches only at its recorded end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ReplayParse parsed = ParseReplay(fuzz::Text(data, size));
    if (!parsed.error.empty()) return 0;
    RequireWritesBack(parsed.replay);
    Play(parsed.replay);
    return 0;
}
