/*
 * Moves a running endless game between the fields of GameManager and the scene's key-value store.
 * FirstTimePlay has to come first, because it sets the prefix that Key() puts before each name; it
 * then either loads what is stored or writes first-run values. Loading fills the fields, gathers
 * every reason the save cannot be used, and on any such reason resets the fields and writes them
 * back. Lists travel as JSON texts and single numbers as integers, so SavedKeys has to mark which
 * keys hold text.
 */
#include "store/game_manager.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"
#include "store/json_helper.hpp"

namespace {

constexpr int32_t kNoPiece = static_cast<int32_t>(PieceType::None);

std::string Quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

std::string CellText(Location cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// The board only when it is exactly 11 columns of 19 colours: callers index it that way.
std::optional<GameManager::Board> ParseBoard(std::string_view text) {
    // The board is JSON inside JSON: the outer list holds one text per column, and each text is
    // itself an Items list of colours. One bad column rejects the whole board.
    const std::optional<std::vector<std::string>> columns = JsonHelper::FromJson<std::string>(text);
    if (!columns || columns->size() != static_cast<size_t>(kBoardWidth)) return {};
    GameManager::Board board;
    board.reserve(columns->size());
    for (const std::string& columnText : *columns) {
        std::optional<std::vector<BoxColor>> column = JsonHelper::FromJson<BoxColor>(columnText);
        if (!column || column->size() != static_cast<size_t>(kBoardHeight)) return {};
        board.push_back(std::move(*column));
    }
    return board;
}

// Either cells or problem is filled, never both. Both stay empty for a stored piece of no cells,
// which is valid and is what a reset game writes.
struct PieceRead {
    std::vector<Location> cells;
    std::string problem;  ///< empty when the cells are usable
};

// The falling piece's cells only when they are distinct cells of the board: the controller
// indexes its board with them and moves each box once per step.
PieceRead ParsePiece(const engine::KeyValueStore& prefs, const std::string& xKey,
                     const std::string& yKey) {
    const auto xs = JsonHelper::FromJson<int32_t>(prefs.GetString(xKey));
    const auto ys = JsonHelper::FromJson<int32_t>(prefs.GetString(yKey));
    if (!xs) return {{}, Quoted(xKey) + " is not a list of integers"};
    if (!ys) return {{}, Quoted(yKey) + " is not a list of integers"};
    const std::string both = Quoted(xKey) + " and " + Quoted(yKey);
    // Equal lengths must be settled before the loop, which uses one index for both lists.
    if (xs->size() != ys->size()) return {{}, both + " differ in length"};
    PieceRead read;
    for (size_t i = 0; i < xs->size(); ++i) {
        const Location cell{(*xs)[i], (*ys)[i]};
        if (!OnBoard(cell))
            return {{}, both + " name the cell " + CellText(cell) + " off the board"};
        // Because a repeat ends the read and each cell lies on the board, this list cannot outgrow
        // the 11 x 19 = 209 cells, which bounds the search even for a huge stored list.
        if (std::find(read.cells.begin(), read.cells.end(), cell) != read.cells.end())
            return {{}, both + " name the cell " + CellText(cell) + " twice"};
        read.cells.push_back(cell);
    }
    return read;
}

// Scores and row counts are never negative: a stored one below 0 (an edit, a damaged save)
// reads as 0. The store itself holds values above the 32-bit maximum at that maximum.
int32_t StoredCount(int32_t value) {
    return std::max(value, 0);
}

// The hold and next slots may be empty, so the none value is accepted beside the real piece types.
bool IsPieceOrNone(int32_t value) {
    return value == kNoPiece || IsPieceType(value);
}

}  // namespace

GameManager::Board GameManager::EmptyBoard() {
    return Board(static_cast<size_t>(kBoardWidth),
                 std::vector<BoxColor>(static_cast<size_t>(kBoardHeight), BoxColor::Space));
}

engine::KeyValueStore& GameManager::Prefs() const {
    return GetScene().Store();
}

std::vector<GameManager::SavedKey> GameManager::SavedKeys() const {
    // The flag is true for the keys written with SetString (the board and both piece axes) and
    // stays false for those written with SetInt. The names depend on mk at the time of the call. A
    // new saved field needs an entry here as well as its Set and Get pair.
    std::vector<SavedKey> keys{{Key(matrixKey), true}, {Key(scoreKey)}, {Key(bestKey)}};
    for (const char* axis : {"X", "Y"})
        keys.push_back({Key(currentPieceKey) + axis, true});
    for (const char* axis : {"X", "Y"})
        keys.push_back({Key(rotatePivotKey) + axis});
    for (const std::string_view name : {holdPieceKey, holdColorKey, nextPieceKey, nextColorKey})
        keys.push_back({Key(name)});
    return keys;
}

void GameManager::FirstTimePlay(const std::string& key) {
    // The prefix must be in place before anything is loaded or written: with key "K" the score
    // lives under "KScore".
    mk = key;
    if (Prefs().HasKey(key)) {
        LoadRunningGame();
        return;
    }
    // Only the presence of the marker is tested on later starts; its value 0 is not read here.
    Prefs().SetInt(key, 0);
    ResetRunningGame();
    // ResetRunningGame leaves best alone so that a dropped save keeps it, which is why a first run
    // has to zero it separately.
    best = 0;
    WriteRunningGame();
}

// Changes fields only; nothing reaches the store until WriteRunningGame. The two colours are not
// touched, as they carry no meaning while the hold and next slots hold no piece.
void GameManager::ResetRunningGame() {
    matrix = EmptyBoard();
    score = 0;
    holdPiece = kNoPiece;
    rotatePivot = Location(0, 0);
    nextPiece = kNoPiece;
    currentPiece.clear();
}

void GameManager::WriteRunningGame() {
    SetMatrix();
    SetScore();
    SetRotatePivot();
    SetCurrentPiece();
    SetHoldPiece();
    SetHoldColor();
    SetNextPiece();
    SetNextColor();
}

void GameManager::WarnNegativeCount(const std::string& key) const {
    // Reads the raw number, since GetScore and GetBest would already have turned it into 0. The
    // stored value itself is not corrected here.
    const int32_t stored = Prefs().GetInt(key);
    if (stored >= 0) return;
    GetScene().GetLog().Warning("saved " + Quoted(key) + " holds " + std::to_string(stored) +
                                "; read as 0");
}

void GameManager::LoadRunningGame() {
    // Problems are collected rather than returned at the first one, so a single log line can name
    // them all. Negative counts are not among them: they are logged on their own and do not cost
    // the player the game.
    std::vector<std::string> problems;
    WarnNegativeCount(Key(scoreKey));
    WarnNegativeCount(Key(bestKey));
    rotatePivot = GetRotatePivot();
    score = GetScore();
    best = GetBest();
    // Uses ParsePiece instead of GetCurrentPiece, which discards the reason for a failure. The
    // board below is parsed directly for the same purpose, since GetMatrix hides a failure behind
    // an empty board.
    PieceRead piece = ParsePiece(Prefs(), Key(currentPieceKey) + "X", Key(currentPieceKey) + "Y");
    if (!piece.problem.empty()) problems.push_back(piece.problem);
    currentPiece = std::move(piece.cells);
    std::optional<Board> board = ParseBoard(Prefs().GetString(Key(matrixKey)));
    if (!board) problems.push_back(Quoted(Key(matrixKey)) + " is not 11 columns of 19 colours");
    matrix = board ? std::move(*board) : EmptyBoard();
    holdPiece = GetHoldPiece();
    holdColor = GetHoldColor();
    nextPiece = GetNextPiece();
    nextColor = GetNextColor();

    // A colour is judged only when its slot holds a real piece. A hold type of -1 with a colour of
    // 500 passes, while a valid type with an invalid colour drops the game.
    auto checkPiece = [&](std::string_view pieceKey, int32_t type, std::string_view colorKey,
                          int32_t color) {
        if (!IsPieceOrNone(type)) {
            problems.push_back(Quoted(Key(pieceKey)) + " holds " + std::to_string(type) +
                               ", not a piece");
        } else if (type != kNoPiece && !IsBoxColor(color)) {
            problems.push_back(Quoted(Key(colorKey)) + " holds " + std::to_string(color) +
                               ", not a colour");
        }
    };
    checkPiece(holdPieceKey, holdPiece, holdColorKey, holdColor);
    checkPiece(nextPieceKey, nextPiece, nextColorKey, nextColor);
    // A pivot stays within a few cells of its piece; one far off the board is an edit, and
    // turning about it would overflow the cell arithmetic.
    constexpr int32_t kPivotReach = 64;
    // Both limits are inclusive: with an 11 by 19 board, x may run from -64 to 75 and y from -64
    // to 83. A pivot x of 76 drops the game.
    if (rotatePivot.x < -kPivotReach || rotatePivot.x > kBoardWidth + kPivotReach ||
        rotatePivot.y < -kPivotReach || rotatePivot.y > kBoardHeight + kPivotReach) {
        problems.push_back(Quoted(Key(rotatePivotKey) + "X") + "/" +
                           Quoted(Key(rotatePivotKey) + "Y") + " lie far off the board");
    }
    // A usable save ends here with the fields loaded and nothing written.
    if (problems.empty()) return;

    std::string line = "saved game dropped, the next game starts fresh: ";
    for (size_t i = 0; i < problems.size(); ++i)
        line += (i == 0 ? "" : "; ") + problems[i];
    GetScene().GetLog().Warning(line);
    // Runs after best was loaded, so the best score survives in the field, and WriteRunningGame
    // does not touch its key.
    ResetRunningGame();
    // ResetRunningGame keeps the colours, and by now they may hold the invalid numbers just read,
    // so they are cleared before the fields are written back.
    holdColor = 0;
    nextColor = 0;
    // A second copy, already destroyed, loads but never writes.
    if (!Object().IsDestroyed()) WriteRunningGame();
}

// Each column becomes a text and the list of texts is serialised again, so the inner quotes come
// out escaped: columns [1] and [2] give {"Items":["{\"Items\":[1]}","{\"Items\":[2]}"]}.
// ParseBoard undoes the two layers in reverse.
void GameManager::SetMatrix() {
    std::vector<std::string> columns;
    columns.reserve(matrix.size());
    for (const std::vector<BoxColor>& column : matrix)
        columns.push_back(JsonHelper::ToJson(column));
    Prefs().SetString(Key(matrixKey), JsonHelper::ToJson(columns));
}

GameManager::Board GameManager::GetMatrix() const {
    std::optional<Board> board = ParseBoard(Prefs().GetString(Key(matrixKey)));
    return board ? std::move(*board) : EmptyBoard();
}

void GameManager::SetScore() {
    Prefs().SetInt(Key(scoreKey), score);
}
int32_t GameManager::GetScore() const {
    return StoredCount(Prefs().GetInt(Key(scoreKey)));
}

// A caller that changes best must call this itself, because WriteRunningGame leaves it out.
void GameManager::SetBest() {
    Prefs().SetInt(Key(bestKey), best);
}
int32_t GameManager::GetBest() const {
    return StoredCount(Prefs().GetInt(Key(bestKey)));
}

// Splits the cells into two parallel lists, one index per cell: (4,0) and (5,0) are stored as X
// [4,5] and Y [0,0]. Both keys must be written together, or ParsePiece pairs coordinates of
// different pieces.
void GameManager::SetCurrentPiece() {
    std::vector<int32_t> xs;
    std::vector<int32_t> ys;
    for (const Location& cell : currentPiece) {
        xs.push_back(cell.x);
        ys.push_back(cell.y);
    }
    Prefs().SetString(Key(currentPieceKey) + "X", JsonHelper::ToJson(xs));
    Prefs().SetString(Key(currentPieceKey) + "Y", JsonHelper::ToJson(ys));
}

// An unusable piece and a stored piece without cells look the same to the caller, as the problem
// text is dropped.
std::vector<Location> GameManager::GetCurrentPiece() const {
    return ParsePiece(Prefs(), Key(currentPieceKey) + "X", Key(currentPieceKey) + "Y").cells;
}

void GameManager::SetRotatePivot() {
    Prefs().SetInt(Key(rotatePivotKey) + "X", rotatePivot.x);
    Prefs().SetInt(Key(rotatePivotKey) + "Y", rotatePivot.y);
}
// Returns the stored numbers unchecked; the range test is made in LoadRunningGame.
Location GameManager::GetRotatePivot() const {
    return Location(Prefs().GetInt(Key(rotatePivotKey) + "X"),
                    Prefs().GetInt(Key(rotatePivotKey) + "Y"));
}

void GameManager::SetHoldPiece() {
    Prefs().SetInt(Key(holdPieceKey), holdPiece);
}
// Gives the raw number, which may be no piece type at all. LoadRunningGame does the checking for
// this and for the other hold and next values.
int32_t GameManager::GetHoldPiece() const {
    return Prefs().GetInt(Key(holdPieceKey));
}

void GameManager::SetHoldColor() {
    Prefs().SetInt(Key(holdColorKey), holdColor);
}
int32_t GameManager::GetHoldColor() const {
    return Prefs().GetInt(Key(holdColorKey));
}

void GameManager::SetNextPiece() {
    Prefs().SetInt(Key(nextPieceKey), nextPiece);
}
int32_t GameManager::GetNextPiece() const {
    return Prefs().GetInt(Key(nextPieceKey));
}

void GameManager::SetNextColor() {
    Prefs().SetInt(Key(nextColorKey), nextColor);
}
int32_t GameManager::GetNextColor() const {
    return Prefs().GetInt(Key(nextColorKey));
}
