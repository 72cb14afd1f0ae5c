#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "playfield/game_types.hpp"

/// What a running game has done so far; endless games keep it with their saved game.
struct GameTally {
    int32_t rows = 0;
    int32_t pieces = 0;
    double seconds = 0.0;  ///< game time while the game was on screen

    void AddRow();
    void AddPiece();
};

/// One finished endless game.
struct GameRecord {
    GameMode mode = GameMode::Classic;
    int32_t score = 0;
    int32_t rows = 0;
    int32_t pieces = 0;
    int32_t seconds = 0;
    std::string date;  ///< local time of the game over, "YYYY-MM-DD HH:MM"
};

/// Everything played in one mode.
struct ModeTotals {
    int32_t games = 0;
    int32_t rows = 0;
    int32_t pieces = 0;
    int32_t seconds = 0;
    int32_t best = 0;
};

/// The records of finished endless games, in the table "records" of the store (one row per
/// game, written in the same commit as the game over), and the running games' tallies under
/// "Tally." keys.
class RecordsManager : public engine::Component {
public:
    void OnCreate() override;

    void Add(const GameRecord& record);
    /// Every record, oldest first; rows that do not read as a record of an endless mode are
    /// left out.
    std::vector<GameRecord> All() const;
    /// The `count` best games of `mode`: highest score first, the earlier game first on a tie.
    std::vector<GameRecord> Top(GameMode mode, size_t count) const;
    ModeTotals Totals(GameMode mode) const;

    /// The running game's tally of an endless mode, as last saved.
    GameTally Running(GameMode mode) const;
    void SaveRunning(GameMode mode, const GameTally& tally);
};

/// Seconds as the records screen shows them: "42s", "3m 05s", "2h 07m".
std::string PlayTimeText(int32_t seconds);
