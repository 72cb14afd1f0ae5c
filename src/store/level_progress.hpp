#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.hpp"
#include "store/level.hpp"

/// The level progress: one UnLock entry per unlocked level, entry i with id i, kept under
/// "Levels". Progress only grows, by one level per win of the newest unlocked level.
class LevelManager : public engine::Component {
public:
    std::vector<Level> levels;  ///< its size is the number of unlocked levels

    void OnCreate() override;
    /// Unlocks level 1 under a missing marker `key`, else loads the progress. Damaged progress
    /// keeps its usable start, at least level 1 (one log line).
    void FirstTimePlay(const std::string& key);
    /// Unlocks exactly one more level when `level` is not below the number unlocked, and
    /// writes "Levels"; otherwise changes and writes nothing.
    void SetLevel(int32_t level);
    /// The stored progress: its entries up to the first that is not (id i, UnLock), and at
    /// least level 1.
    std::vector<Level> GetLevel() const;

private:
    struct Progress {
        std::vector<Level> levels;
        bool intact = true;  ///< false when the stored text had to be cut or replaced
    };
    Progress ReadProgress() const;
    void WriteLevels();

    static constexpr std::string_view LevelsKey = "Levels";
    static constexpr std::string_view kMarker = "TestLevel4";
};
