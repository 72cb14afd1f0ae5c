#include "scene/operations.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

#include "ads/manager_ads.hpp"
#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "scene/controls.hpp"
#include "scene/operation_entry.hpp"
#include "screens/level_change.hpp"
#include "screens/sound_objects.hpp"
#include "screens/ui_home.hpp"

std::optional<int> ParseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

namespace {

using Entry = OperationEntry;

// A script line's command goes through the scene's controls, as every input's does.
std::string Give(engine::Scene& scene, const GameCommand& command) {
    GameControls* controls = scene.Find<GameControls>();
    if (controls == nullptr) return "the game scene has no controls";
    controls->Give(command);
    return {};
}

// The operations of the command table, in its order: one entry per operation name, whose
// argument (if the operation takes one) chooses between the commands that share the name.
void AddCommands(std::vector<Entry>& entries) {
    struct Choice {
        std::string argument;
        GameCommand command;
    };
    std::vector<std::pair<std::string, std::vector<Choice>>> operations;
    for (const CommandInfo& info : Commands()) {
        for (const Press press : {Press::Down, Press::Up}) {
            const std::string name(press == Press::Down ? info.operation : info.upOperation);
            if (name.empty()) continue;
            const Choice choice{std::string(press == Press::Down ? info.argument : ""),
                                {info.command, press}};
            const auto same = std::find_if(operations.begin(), operations.end(),
                                           [&](const auto& entry) { return entry.first == name; });
            if (same != operations.end()) {
                same->second.push_back(choice);
            } else {
                operations.push_back({name, {choice}});
            }
        }
    }
    for (const auto& [name, choices] : operations) {
        std::string expected;
        for (const Choice& choice : choices)
            expected += (expected.empty() ? "" : " or ") + choice.argument;
        // Copied by name: the browser build's compiler takes no structured binding in a capture.
        entries.push_back(
            {{name, expected},
             [options = choices, expected](engine::Scene& scene, const std::string& arg) {
                 for (const Choice& choice : options) {
                     if (choice.argument == arg) return Give(scene, choice.command);
                 }
                 return "expected " + expected;
             }});
    }
}

Entry FlowCommand(const std::string& name, void (ControlGame::*operation)()) {
    return {{"ControlGame." + name, ""}, [operation](engine::Scene& scene, const std::string&) {
                (scene.Get<ControlGame>().*operation)();
                return std::string();
            }};
}

Entry Ads(const std::string& name, void (ManagerAds::*operation)()) {
    return {{"ManagerAds." + name, ""}, [operation](engine::Scene& scene, const std::string&) {
                auto* ads = scene.Find<ManagerAds>();
                if (ads == nullptr)
                    return std::string("the advertising facade is not in the scene");
                (ads->*operation)();
                return std::string();
            }};
}

std::vector<Entry> MakeEntries() {
    std::vector<Entry> entries;
    entries.push_back(
        {{"UIHome.ChangeMode", "0, 1 or 2"}, [](engine::Scene& scene, const std::string& arg) {
             const auto mode = ParseInt(arg);
             if (!mode || *mode < 0 || *mode > 2) return std::string("expected 0, 1 or 2");
             scene.Get<UIHome>().ChangeMode(*mode);
             return std::string();
         }});
    entries.push_back(
        {{"UIHome.BackToChangeMode", ""}, [](engine::Scene& scene, const std::string&) {
             scene.Get<UIHome>().BackToChangeMode();
             return std::string();
         }});
    entries.push_back({{"LevelChange.ChangeLevel", "a level number"},
                       [](engine::Scene& scene, const std::string& arg) {
                           const auto level = ParseInt(arg);
                           const auto count =
                               static_cast<int>(scene.Get<ControlGame>().levels.size());
                           if (!level || *level < 1 || *level > count) {
                               return "expected a level number from 1 to " + std::to_string(count);
                           }
                           LevelChange::Open(scene, *level);
                           return std::string();
                       }});
    AddCommands(entries);
    // The menus' flow commands.
    const std::pair<const char*, void (ControlGame::*)()> commands[] = {
        {"Continue", &ControlGame::Continue},     {"Restart", &ControlGame::Restart},
        {"ReturnHome", &ControlGame::ReturnHome}, {"NextLevel", &ControlGame::NextLevel},
        {"Revival", &ControlGame::Revival},       {"GameOver", &ControlGame::GameOver},
    };
    for (const auto& [name, operation] : commands)
        entries.push_back(FlowCommand(name, operation));
    entries.push_back({{"ControlAudio.TurnOnOff", "music or sound"},
                       [](engine::Scene& scene, const std::string& arg) {
                           if (arg != "music" && arg != "sound")
                               return std::string("expected music or sound");
                           engine::GameObject* button =
                               scene.Find(arg == "music" ? "MusicButton" : "SoundButton");
                           auto* control =
                               button != nullptr ? button->GetComponent<ControlAudio>() : nullptr;
                           if (control == nullptr)
                               return std::string("no such switch in the scene");
                           control->TurnOnOff();
                           return std::string();
                       }});
    entries.push_back(Ads("RateApp", &ManagerAds::RateApp));
    entries.push_back(Ads("MoreGame", &ManagerAds::MoreGame));
    entries.push_back(Ads("ShareApp", &ManagerAds::ShareApp));
    AddSettingsOperations(entries);
    AddChallengeOperations(entries);
    return entries;
}

// The function-local static builds the table on the first call, and the reference stays valid for
// the rest of the program.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = MakeEntries();
    return entries;
}

}  // namespace

const std::vector<OperationInfo>& Operations() {
    static const std::vector<OperationInfo> infos = [] {
        std::vector<OperationInfo> list;
        for (const Entry& entry : Entries())
            list.push_back(entry.info);
        return list;
    }();
    return infos;
}

std::string CallOperation(engine::Scene& scene, const std::string& name,
                          const std::string& argument) {
    for (const Entry& entry : Entries()) {
        if (entry.info.name != name) continue;
        if (entry.info.argument.empty() && !argument.empty()) return name + " takes no argument";
        if (scene.Find<ControlGame>() == nullptr || scene.Find<UIHome>() == nullptr)
            return "the game scene is not built";
        return entry.run(scene, argument);
    }
    return "unknown operation " + name;
}
