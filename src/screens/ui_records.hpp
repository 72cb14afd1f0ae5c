#pragma once
#include <array>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/widgets.hpp"
#include "playfield/game_types.hpp"

/// The records screen: for one endless mode at a time, the totals of every finished game and
/// the ten best games.
class UIRecords : public engine::Component {
public:
    static constexpr size_t kShown = 10;

    struct RowView {
        engine::Ref<engine::UIText> rank, score, rows, pieces, time, date;
    };

    engine::Ref<engine::GameObject> screen;
    std::array<engine::Ref<engine::UIImage>, 2> tabs;  ///< HardMode, Classic
    engine::Ref<engine::UIText> totals;                ///< games, rows, pieces, time
    engine::Ref<engine::UIText> best;
    engine::Ref<engine::UIText> empty;  ///< shown when the mode has no records
    std::array<RowView, kShown> table;

    void OnCreate() override;
    void Open();
    void Close();
    bool IsOpen() const;
    void ShowMode(GameMode mode);
    GameMode CurrentMode() const { return mode; }

private:
    GameMode mode = GameMode::Classic;
};
