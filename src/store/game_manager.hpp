#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/key_value_store.hpp"
#include "engine/scene/component.hpp"
#include "playfield/game_types.hpp"

/// A saved game of an endless mode: a live copy of the running game in public fields, each
/// written through to the key-value store by its Set... operation under mk + the key name.
/// Get... operations read and parse the key-value store again and leave the fields untouched.
class GameManager : public engine::Component {
public:
    using Board = std::vector<std::vector<BoxColor>>;

    Board matrix;                        ///< matrix[x][y], 11 columns of 19 cells
    std::vector<Location> currentPiece;  ///< cells of the falling piece, in the controller's order
    int32_t score = 0;
    int32_t best = 0;
    int32_t holdPiece = 0;  ///< PieceType value, -1 when nothing is held
    int32_t nextPiece = 0;  ///< PieceType value, -1 when no game is in progress
    int32_t holdColor = 0;  ///< BoxColor value
    int32_t nextColor = 0;  ///< BoxColor value
    Location rotatePivot;
    std::string mk;  ///< prefix of every data key of this store

    /// Writes the first-run values under the marker `key` when it is missing, else loads the
    /// saved game. A saved game that cannot be used is dropped (one log line): the fields get
    /// the values of no running game, the best score is kept.
    virtual void FirstTimePlay(const std::string& key);

    void SetMatrix();
    /// The stored board; 11 columns of 19 Space cells when the stored text is not such a board.
    Board GetMatrix() const;
    void SetScore();
    /// The stored score, 0 for a negative one.
    int32_t GetScore() const;
    void SetBest();
    /// The stored best score, 0 for a negative one.
    int32_t GetBest() const;
    void SetCurrentPiece();
    /// The stored cells; empty when the two lists do not name distinct cells of the board.
    std::vector<Location> GetCurrentPiece() const;
    void SetRotatePivot();
    Location GetRotatePivot() const;
    void SetHoldPiece();
    int32_t GetHoldPiece() const;
    void SetHoldColor();
    int32_t GetHoldColor() const;
    void SetNextPiece();
    int32_t GetNextPiece() const;
    void SetNextColor();
    int32_t GetNextColor() const;

    /// 11 columns of 19 Space cells.
    static Board EmptyBoard();

    /// A key of the saved game, its prefix included, and whether it holds a text.
    struct SavedKey {
        std::string key;
        bool text = false;
    };
    /// Every key this store keeps, its first-run marker included: together they are the
    /// saved game (a replay of a resumed game carries them).
    virtual std::vector<SavedKey> SavedKeys() const;

protected:
    engine::KeyValueStore& Prefs() const;
    std::string Key(std::string_view name) const { return mk + std::string(name); }
    /// The values of no running game: empty board and piece, score 0, nothing held or next.
    void ResetRunningGame();
    /// Writes every field of the running game, in the first-run order; not the best score.
    void WriteRunningGame();
    /// Loads the fields in the saved-game order and drops a saved game that cannot be used.
    void LoadRunningGame();
    /// One log line when the count stored under `key` is negative (it reads as 0).
    void WarnNegativeCount(const std::string& key) const;

private:
    static constexpr std::string_view matrixKey = "Matrix";
    static constexpr std::string_view scoreKey = "Score";
    static constexpr std::string_view bestKey = "Best";
    static constexpr std::string_view currentPieceKey = "CurrentPiece";
    static constexpr std::string_view rotatePivotKey = "RotatePivot";
    static constexpr std::string_view holdPieceKey = "HoldPiece";
    static constexpr std::string_view nextPieceKey = "NextPiece";
    static constexpr std::string_view nextColorKey = "NextColor";
    static constexpr std::string_view holdColorKey = "HoldColor";
};

/// The Classic saved game: bare key names (mk stays empty) and the cleared-row count.
class ClassicManager : public GameManager {
public:
    int32_t countLine = 0;  ///< rows cleared since the last fresh Classic game

    void OnCreate() override;
    void FirstTimePlay(const std::string& key) override;
    void SetLine();
    /// The stored count, 0 for a negative one.
    int32_t GetLine() const;
    std::vector<SavedKey> SavedKeys() const override;

private:
    static constexpr std::string_view countLineKey = "countLine";  // never prefixed
    static constexpr std::string_view kMarker = "TestClassic111111";
};

/// The HardMode saved game: every key carries the marker as its prefix.
class HardModeManager : public GameManager {
public:
    void OnCreate() override;
    std::vector<SavedKey> SavedKeys() const override;

private:
    static constexpr std::string_view kMarker = "TestHardMode222222";
};

/// The scene's saved game of an endless mode; none for Level mode (or before the stores exist).
GameManager* SavedGameOf(const engine::Scene& scene, GameMode mode);
