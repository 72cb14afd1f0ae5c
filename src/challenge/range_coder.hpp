#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace challenge {

/// The chance that the next bit is 0, out of kProbabilityOne; it learns from every bit coded
/// with it. Encoder and decoder that see the same bits keep the same chances.
struct BitModel {
    uint16_t zero = 1024;
};
constexpr int kProbabilityBits = 11;

/// A binary arithmetic coder with adaptive bit models (integers only, so that every build
/// writes and reads the same bytes): often-seen bits cost a fraction of a bit each.
class RangeEncoder {
public:
    void Bit(BitModel& model, int bit);
    /// `bits` bits of `value`, high first, through a tree of models (models.size() >= 2^bits).
    void Tree(std::vector<BitModel>& models, int bits, uint32_t value);
    /// `bits` bits of `value`, high first, each at even odds.
    void Direct(uint32_t value, int bits);
    /// Ends the stream; the bytes are then complete.
    std::vector<uint8_t> Finish();

private:
    void ShiftLow();

    uint64_t low_ = 0;
    uint32_t range_ = 0xFFFFFFFFU;
    uint8_t cache_ = 0;
    uint64_t cacheSize_ = 1;
    std::vector<uint8_t> out_;
};

/// Reads what RangeEncoder wrote. Reading past the bytes given marks the stream overrun: the
/// caller refuses what it decoded then.
class RangeDecoder {
public:
    RangeDecoder(const uint8_t* data, size_t size);
    int Bit(BitModel& model);
    uint32_t Tree(std::vector<BitModel>& models, int bits);
    uint32_t Direct(int bits);
    bool Overrun() const { return overrun_; }

private:
    uint8_t Next();
    void Normalize();

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    uint32_t range_ = 0xFFFFFFFFU;
    uint32_t code_ = 0;
    bool overrun_ = false;
};

}  // namespace challenge
