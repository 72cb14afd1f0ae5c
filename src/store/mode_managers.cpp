#include <algorithm>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"
#include "store/game_manager.hpp"

void ClassicManager::OnCreate() {
    if (engine::ClaimInstance(*this)) Object().MarkSurviveSceneChange();
    // A second copy still loads into its own fields; the marker exists, so it writes nothing.
    FirstTimePlay(std::string(kMarker));
}

void ClassicManager::FirstTimePlay(const std::string& key) {
    // mk stays empty: the Classic keys are the bare names.
    if (Prefs().HasKey(key)) {
        // Must come before GetLine, which turns a negative stored count into 0 without a word.
        WarnNegativeCount(std::string(countLineKey));
        countLine = GetLine();
        LoadRunningGame();
        return;
    }
    Prefs().SetInt(key, 0);
    ResetRunningGame();
    best = 0;
    // SetLine stores the field as it stands, so it has to be zeroed first.
    countLine = 0;
    SetLine();
    WriteRunningGame();
}

void ClassicManager::SetLine() {
    Prefs().SetInt(countLineKey, countLine);
}

int32_t ClassicManager::GetLine() const {
    return std::max(Prefs().GetInt(countLineKey), 0);
}

std::vector<GameManager::SavedKey> ClassicManager::SavedKeys() const {
    std::vector<SavedKey> keys = GameManager::SavedKeys();
    keys.push_back({std::string(countLineKey)});
    // The marker belongs to the saved state: without it, the next FirstTimePlay resets the game
    // instead of loading it.
    keys.push_back({std::string(kMarker)});
    return keys;
}

std::vector<GameManager::SavedKey> HardModeManager::SavedKeys() const {
    std::vector<SavedKey> keys = GameManager::SavedKeys();
    keys.push_back({std::string(kMarker)});
    return keys;
}

void HardModeManager::OnCreate() {
    if (engine::ClaimInstance(*this)) Object().MarkSurviveSceneChange();
    FirstTimePlay(std::string(kMarker));
}

GameManager* SavedGameOf(const engine::Scene& scene, GameMode mode) {
    switch (mode) {
        case GameMode::Classic:
            return scene.Find<ClassicManager>();
        case GameMode::HardMode:
            return scene.Find<HardModeManager>();
        case GameMode::Level:
            break;
    }
    return nullptr;
}
