#include "bot/missions.hpp"

#include <cstddef>

namespace bot {

namespace {

// A colour mission's kind is its colour's BoxColor value plus this.
constexpr int32_t kColourKinds = 10;
constexpr int32_t kRowPoints = 100;
constexpr int32_t kPiecePoints = 8;

}  // namespace

void MissionCounters::Count(const rules::LockResult& result) {
    // One counter call: mission 1 first; the surplus of a call is lost.
    auto call = [this](MissonType kind, int32_t value) {
        if (kind != type) return;
        if (first >= 1) {
            first = first - value > 0 ? first - value : 0;
        } else if (second >= 1) {
            second = second - value > 0 ? second - value : 0;
        }
    };
    const auto kind = static_cast<int32_t>(type);
    if (kind > kColourKinds) {
        const int count = result.clearedColors[static_cast<size_t>(kind - kColourKinds)];
        for (int i = 0; i < count; ++i)
            call(type, 1);
    }
    for (int row = 0; row < result.rows; ++row) {
        call(MissonType::Line, 1);
        call(MissonType::Score, kRowPoints);
    }
    if (result.rows > 0 && RowsAtOnce(type) == result.rows) call(type, 1);
    call(MissonType::Score, kPiecePoints);
}

double MissionCounters::Remaining() const {
    const double left = static_cast<double>(first) + static_cast<double>(second);
    if (type == MissonType::Score) return left / kRowPoints;
    if (RowsAtOnce(type) > 0) return left * 4.0;  // a multiple clear is worth several rows
    return left;
}

int RowsAtOnce(MissonType type) {
    switch (type) {
        case MissonType::x2:
            return 2;
        case MissonType::x3:
            return 3;
        case MissonType::x4:
            return 4;
        default:
            return 0;
    }
}

}  // namespace bot
