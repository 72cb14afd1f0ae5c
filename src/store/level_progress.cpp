#include "store/level_progress.hpp"

#include <optional>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"
#include "store/json_helper.hpp"

void LevelManager::OnCreate() {
    if (engine::ClaimInstance(*this)) Object().MarkSurviveSceneChange();
    FirstTimePlay(std::string(kMarker));
}

void LevelManager::FirstTimePlay(const std::string& key) {
    engine::KeyValueStore& prefs = GetScene().Store();
    if (!prefs.HasKey(key)) {
        prefs.SetInt(key, 0);
        levels.clear();
        SetLevel(1);
        return;
    }
    Progress progress = ReadProgress();
    levels = std::move(progress.levels);
    if (progress.intact) return;
    GetScene().GetLog().Warning("level progress under \"" + std::string(LevelsKey) +
                                "\" is damaged; " + std::to_string(levels.size()) +
                                " level(s) stay unlocked");
    // A second copy, already destroyed, loads but never writes.
    if (!Object().IsDestroyed()) WriteLevels();
}

void LevelManager::SetLevel(int32_t level) {
    // With 3 levels unlocked, 2 returns here, while 3 or even 9 appends just one entry, with id 3.
    // An empty list always gets id 0, which is how SetLevel(1) starts new progress.
    if (static_cast<int64_t>(level) < static_cast<int64_t>(levels.size())) return;
    levels.push_back(Level{static_cast<int32_t>(levels.size()), Level::State::UnLock});
    WriteLevels();
}

std::vector<Level> LevelManager::GetLevel() const {
    return ReadProgress().levels;
}

LevelManager::Progress LevelManager::ReadProgress() const {
    const std::optional<std::vector<Level>> stored =
        JsonHelper::FromJson<Level>(GetScene().Store().GetString(LevelsKey));
    Progress progress;
    progress.intact = stored.has_value();
    if (stored) {
        for (const Level& level : *stored) {
            const Level expected{static_cast<int32_t>(progress.levels.size()),
                                 Level::State::UnLock};
            // Stored ids 0, 1, 3 keep the first two entries; everything after the first mismatch
            // is dropped, so entry i always has id i.
            if (level != expected) {
                progress.intact = false;
                break;
            }
            progress.levels.push_back(level);
        }
    }
    if (progress.levels.empty()) {
        progress.intact = false;
        progress.levels.push_back(Level{0, Level::State::UnLock});
    }
    return progress;
}

void LevelManager::WriteLevels() {
    GetScene().Store().SetString(LevelsKey, JsonHelper::ToJson(levels));
}
