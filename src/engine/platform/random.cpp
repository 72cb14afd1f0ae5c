/*
 * Generates repeatable numbers from a single 64-bit state, which each draw advances once; Range
 * may draw several times.
 */
#include "engine/platform/random.hpp"

namespace engine {

void Random::Seed(uint64_t seed) {
    state_ = 0;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t Random::NextU32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<uint32_t>(old >> 59U);
    return (xorShifted >> rot) | (xorShifted << ((0U - rot) & 31U));
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened to 64 bits, as b - a can overflow an int.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // Reject the low values that would make some results more likely than others.
    const uint32_t threshold = (0U - span) % span;
    // For a span of 6 the threshold is 4: draws 0 to 3 are repeated, leaving a count divisible by
    // 6.
    uint32_t r = NextU32();
    while (r < threshold)
        r = NextU32();
    return static_cast<int>(static_cast<int64_t>(a) + (r % span));
}

}  // namespace engine
