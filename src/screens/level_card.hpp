#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/widgets.hpp"
#include "store/level_info.hpp"

/// A level's mission in words: "Clear 10 rows", "Clear 30 red boxes", "Score 2000 points";
/// empty for no mission.
std::string MissionWords(const Mission& mission);

/// The level card's line about level files left out: "Left out: level05.txt (see the log)",
/// "Left out: level05.txt and 2 more (see the log)"; empty when none was.
std::string SkippedLevelsNote(const std::vector<std::string>& files);

/// The card shown before a level starts: the level's number and its missions in words, with
/// START and BACK.
class LevelCard : public engine::Component {
public:
    engine::Ref<engine::GameObject> card;
    engine::Ref<engine::UIText> title;
    std::array<engine::Ref<engine::UIText>, 2> missions;
    engine::Ref<engine::UIText> skipped;  ///< shows skippedNote, when there is one
    std::string skippedNote;

    void OnCreate() override;
    /// Shows the card of level number `level` (1-based); START runs `start`.
    void Show(int32_t level, std::function<void()> start);
    void Start();
    void Close();
    bool IsOpen() const;

private:
    std::function<void()> onStart;
};
