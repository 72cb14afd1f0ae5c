/*
 * Boils a game's state or a level down to one 64-bit number by feeding chosen values to a Hasher.
 * Replays store these numbers, so the values, their order and their widths are part of the replay
 * format: changing any of them makes recordings kept before fail to match. ShortCheck folds such a
 * number to 16 bits.
 */
#include "replay/state_hash.hpp"

#include <cstring>

#include "playfield/control_game.hpp"
#include "store/level_info.hpp"

namespace {

/// FNV-1a over the bytes of whole numbers, fixed in width so every build agrees.
class Hasher {
public:
    // Takes the low byte first by shifting, so the machine's byte order does not matter.
    void Add(int64_t value) {
        auto bits = static_cast<uint64_t>(value);
        for (int i = 0; i < 8; ++i) {
            hash_ ^= bits & 0xffU;
            hash_ *= 1099511628211ULL;
            bits >>= 8U;
        }
    }
    // Widening keeps the sign, so -1 hashes alike from either width.
    void Add(int32_t value) { Add(static_cast<int64_t>(value)); }
    void AddFloat(float value) {
        uint32_t bits = 0;
        // The bits are hashed, not a rounded value: the smallest difference counts, and 0.0 and
        // -0.0 hash differently.
        std::memcpy(&bits, &value, sizeof bits);
        Add(static_cast<int64_t>(bits));
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 1469598103934665603ULL;
};

}  // namespace

uint64_t GameStateHash(const ControlGame& game, int64_t step) {
    Hasher h;
    h.Add(step);
    h.Add(static_cast<int64_t>(game.gameMode));
    for (const auto& column : game.Matrix) {
        // Empty cells add -1 instead of being skipped, so the same boxes in other places give
        // another hash.
        for (const BoxRef& cell : column)
            h.Add(cell ? static_cast<int64_t>(cell->color) : -1);
    }
    h.Add(static_cast<int64_t>(game.currentBox.size()));
    for (const BoxRef& box : game.currentBox) {
        h.Add(box ? box->location.x : -1);
        h.Add(box ? box->location.y : -1);
    }
    // A pivot or a colour counts only with its piece: without one it is what an earlier game
    // left, and the next piece to enter brings its own.
    const bool falling = !game.currentBox.empty();
    const bool next = game.nextType != PieceType::None;
    const bool held = game.holdType != -1;
    // Rows count for the speed of Classic only.
    const int32_t rows = game.gameMode == GameMode::Classic ? game.CountLine() : 0;
    const int64_t values[] = {falling ? game.rotatePivot.x : 0,
                              falling ? game.rotatePivot.y : 0,
                              static_cast<int64_t>(game.currentType),
                              falling ? game.currentColor : -1,
                              static_cast<int64_t>(game.nextType),
                              next ? game.nextColor : -1,
                              game.holdType,
                              held ? game.holdColor : -1,
                              game.score,
                              rows,
                              game.mission1Value,
                              game.mission2Value};
    for (const int64_t value : values)
        h.Add(value);
    h.AddFloat(game.timeToMoveDown);
    return h.Value();
}

uint16_t ShortCheck(uint64_t hash) {
    // XORs the four 16-bit quarters, so each bit of the hash counts: 0x0001000200040008 gives
    // 0x000f.
    return static_cast<uint16_t>((hash ^ (hash >> 16U) ^ (hash >> 32U) ^ (hash >> 48U)) & 0xffffU);
}

uint64_t LevelHash(const LevelInfo& level) {
    Hasher h;
    for (const Row& row : level.rows) {
        // The length goes in first, so rows {1, 2}, {3} differ from {1}, {2, 3}.
        h.Add(static_cast<int64_t>(row.cells.size()));
        for (const BoxColor cell : row.cells)
            h.Add(static_cast<int64_t>(cell));
    }
    for (const Mission& mission : {level.misson1, level.misson2}) {
        h.Add(static_cast<int64_t>(mission.type));
        h.Add(mission.number);
    }
    return h.Value();
}
