// One seed and one sequence of inputs give the same game in every build: replays, bots and
// these tests rest on it.
#include <cstdint>

#include "scenarios/scenario_app.hpp"

namespace {

using scenario::TempFolder;

// A HardMode game of two minutes with a fixed rhythm of moves, turns, holds and fast falls.
std::string PlayScript() {
    std::string script = "call UIHome.ChangeMode 1\n";
    const char* moves[] = {"press left", "press right", "press x", "press c", "press down"};
    const char* releases[] = {"release left", "release right", "", "", "release down"};
    for (int step = 0; step < 240; ++step) {
        const int kind = (step * 7 + step / 5) % 5;
        script += std::string(moves[kind]) + "\nframes " + std::to_string(3 + step % 11) + "\n";
        if (*releases[kind] != '\0') script += std::string(releases[kind]) + "\n";
        script += "frames " + std::to_string(17 + (step * 5) % 13) + "\n";
    }
    return script + "dump\n";
}

// Every player setting given its default value by hand.
const char* kDefaultSettings =
    "call Settings.Ghost on\ncall Settings.Hold next\ncall Settings.RepeatDelay 120\n"
    "call Settings.RepeatPeriod 120\ncall Settings.Gestures off\n"
    "call Settings.ResumeCountdown off\ncall Settings.Music on\ncall Settings.MusicVolume 100\n"
    "call Settings.Sound on\ncall Settings.EffectsVolume 100\ncall Settings.ResetControls\n";

std::string Play(uint64_t seed, const std::string& before = "") {
    TempFolder folder;
    Options options;
    options.storePath = folder.Store().string();
    options.seed = seed;
    GameAppResult built = BuildGameApp(options, true);
    EXPECT_TRUE(built.error.empty()) << built.error;
    std::ostringstream out;
    std::ostringstream err;
    ScriptDriver driver(built.app, options.dt, out);
    std::istringstream script(before + PlayScript());
    EXPECT_EQ(driver.Run(script, "determinism", err), 0) << err.str();
    return out.str();
}

uint64_t Fnv1a(const std::string& text) {
    uint64_t hash = 1469598103934665603ULL;
    for (const char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

TEST(Determinism, ASeededGameMatchesItsGoldenValue) {
    const std::string first = Play(20261223);
    EXPECT_EQ(first, Play(20261223)) << "the same seed and inputs gave two games";
    const nlohmann::json state = nlohmann::json::parse(first);
    EXPECT_GT(state["score"].get<int>(), 0) << "the script plays a real game";
    // On a deliberate change of the rules or of the random source, take the new value from
    // the message.
    constexpr uint64_t kGolden = 14274736253202742034ULL;
    EXPECT_EQ(Fnv1a(first), kGolden) << "new value: " << Fnv1a(first) << "\n" << first;
    EXPECT_NE(Fnv1a(first), Fnv1a(Play(7))) << "another seed draws other pieces";
    EXPECT_EQ(Play(20261223, kDefaultSettings), first)
        << "every player setting at its default plays the game as it always was";
}

}  // namespace
