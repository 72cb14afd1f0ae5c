#include "bot/missions.hpp"

#include <cstddef>

namespace bot {

namespace {

constexpr int32_t kScore = 1;
constexpr int32_t kLine = 2;
constexpr int32_t kX2 = 3;
constexpr int32_t kX4 = 5;
constexpr int32_t kFirstColour = 11;
constexpr int32_t kRowPoints = 100;
constexpr int32_t kPiecePoints = 8;

}  // namespace

void MissionCounters::Count(const LockResult& result) {
    // One counter call: mission 1 first; the surplus of a call is lost.
    auto call = [this](int32_t kind, int32_t value) {
        if (kind != type) return;
        if (first >= 1) {
            first = first - value > 0 ? first - value : 0;
        } else if (second >= 1) {
            second = second - value > 0 ? second - value : 0;
        }
    };
    if (type >= kFirstColour) {
        const int count = result.clearedColors[static_cast<size_t>(type - 10)];
        for (int i = 0; i < count; ++i)
            call(type, 1);
    }
    for (int row = 0; row < result.rows; ++row) {
        call(kLine, 1);
        call(kScore, kRowPoints);
    }
    if (result.rows >= 2 && result.rows <= 4) call(kX2 + result.rows - 2, 1);
    call(kScore, kPiecePoints);
}

double MissionCounters::Remaining() const {
    const double left = static_cast<double>(first) + static_cast<double>(second);
    if (type == kScore) return left / kRowPoints;
    if (type >= kX2 && type <= kX4) return left * 4.0;  // a multiple clear is worth several rows
    return left;
}

}  // namespace bot
