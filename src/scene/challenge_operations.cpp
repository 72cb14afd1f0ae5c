#include "challenge/challenge_screen.hpp"
#include "engine/scene/scene.hpp"
#include "scene/operation_entry.hpp"

namespace {

using Entry = OperationEntry;

Entry ScreenCall(const std::string& name, void (ChallengeScreen::*operation)()) {
    return {{"Challenge." + name, ""}, [operation](engine::Scene& scene, const std::string&) {
                auto* screen = scene.Find<ChallengeScreen>();
                if (screen == nullptr) return std::string("the scene has no challenge screen");
                (screen->*operation)();
                return std::string();
            }};
}

}  // namespace

void AddChallengeOperations(std::vector<OperationEntry>& entries) {
    // A link that opens nothing is no script error: the game shows why, as it would to a player.
    entries.push_back(
        {{"Challenge.Open", "a challenge link"}, [](engine::Scene& scene, const std::string& arg) {
             auto* screen = scene.Find<ChallengeScreen>();
             if (screen == nullptr) return std::string("the scene has no challenge screen");
             if (arg.empty()) return std::string("expected a challenge link");
             screen->OpenLink(arg);
             return std::string();
         }});
    entries.push_back(ScreenCall("Play", &ChallengeScreen::Play));
    entries.push_back(ScreenCall("Watch", &ChallengeScreen::Watch));
    entries.push_back(ScreenCall("Close", &ChallengeScreen::Close));
}
