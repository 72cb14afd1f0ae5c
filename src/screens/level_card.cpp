#include "screens/level_card.hpp"

#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"
#include "playfield/control_game.hpp"

namespace {

const char* ColourName(MissonType type) {
    switch (type) {
        case MissonType::Blue1:
            return "light blue";
        case MissonType::Blue2:
            return "dark blue";
        case MissonType::Green:
            return "green";
        case MissonType::Orange:
            return "orange";
        case MissonType::Pupple:
            return "purple";
        case MissonType::Red:
            return "red";
        case MissonType::Yellow:
            return "yellow";
        case MissonType::Grey:
            return "grey";
        default:
            return "";
    }
}

std::string Count(int32_t number, const char* one, const char* many) {
    return std::to_string(number) + " " + (number == 1 ? one : many);
}

}  // namespace

std::string MissionWords(const Mission& mission) {
    const int32_t n = mission.number;
    switch (mission.type) {
        case MissonType::None:
            return {};
        case MissonType::Score:
            return "Score " + Count(n, "point", "points");
        case MissonType::Line:
            return "Clear " + Count(n, "row", "rows");
        case MissonType::x2:
        case MissonType::x3:
        case MissonType::x4: {
            // Relies on x2, x3 and x4 having consecutive values: x3 lies 1 above x2, so 1 + 2
            // gives 3 rows.
            const int rows = static_cast<int>(mission.type) - static_cast<int>(MissonType::x2) + 2;
            return "Clear " + std::to_string(rows) + " rows at once " + Count(n, "time", "times");
        }
        default:
            break;
    }
    const std::string colour = ColourName(mission.type);
    return "Clear " + std::to_string(n) + " " + colour + (n == 1 ? " box" : " boxes");
}

std::string SkippedLevelsNote(const std::vector<std::string>& files) {
    if (files.empty()) return {};
    std::string note = "Left out: " + files.front();
    if (files.size() > 1) note += " and " + std::to_string(files.size() - 1) + " more";
    return note + " (see the log)";
}

void LevelCard::OnCreate() {
    engine::ClaimInstance(*this);
}

void LevelCard::Show(int32_t level, std::function<void()> start) {
    const ControlGame& game = GetScene().Get<ControlGame>();
    const auto index = static_cast<size_t>(level - 1);
    if (level < 1 || index >= game.levels.size()) return;
    const LevelInfo& info = game.levels[index];
    if (title) title->text = "LEVEL " + std::to_string(level);
    const Mission shown[] = {info.misson1, info.misson2};
    for (size_t i = 0; i < missions.size(); ++i) {
        if (!missions[i]) continue;
        missions[i]->text = MissionWords(shown[i]);
        missions[i]->Object().SetActive(!missions[i]->text.empty());
    }
    if (skipped) {
        skipped->text = skippedNote;
        skipped->Object().SetActive(!skippedNote.empty());
    }
    onStart = std::move(start);
    if (card) card->SetActive(true);
}

void LevelCard::Start() {
    Close();
    // The callback is moved to a local before it runs, so it can call Show and store a new onStart
    // without destroying the function being executed.
    if (auto start = std::move(onStart)) start();
}

void LevelCard::Close() {
    if (card) card->SetActive(false);
}

bool LevelCard::IsOpen() const {
    return card && card->ActiveInHierarchy();
}
