#pragma once
#include <cstdint>

namespace engine {

/// PCG32 (XSH RR) with an unbiased reduction to a range, so that one seed gives the same
/// numbers with every compiler and standard library.
class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    void Seed(uint64_t seed);
    uint32_t NextU32();
    /// A uniformly drawn integer in [a, b); a when the range is empty.
    int Range(int a, int b);

    /// The whole state of the generator: setting it back replays the same numbers.
    uint64_t State() const { return state_; }
    void SetState(uint64_t state) { state_ = state; }

private:
    uint64_t state_ = 0;
    static constexpr uint64_t kIncrement = 1442695040888963407ULL;
};

}  // namespace engine
