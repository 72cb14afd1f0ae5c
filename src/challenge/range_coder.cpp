#include "challenge/range_coder.hpp"

namespace challenge {

namespace {

constexpr uint32_t kTop = 1U << 24U;
constexpr uint32_t kOne = 1U << kProbabilityBits;
constexpr int kAdaptShift = 5;

}  // namespace

void RangeEncoder::Bit(BitModel& model, int bit) {
    const uint32_t bound = (range_ >> kProbabilityBits) * model.zero;
    if (bit == 0) {
        range_ = bound;
        model.zero = static_cast<uint16_t>(model.zero + ((kOne - model.zero) >> kAdaptShift));
    } else {
        low_ += bound;
        range_ -= bound;
        model.zero = static_cast<uint16_t>(model.zero - (model.zero >> kAdaptShift));
    }
    while (range_ < kTop) {
        range_ <<= 8U;
        ShiftLow();
    }
}

void RangeEncoder::Tree(std::vector<BitModel>& models, int bits, uint32_t value) {
    uint32_t node = 1;
    for (int i = bits - 1; i >= 0; --i) {
        const auto bit = static_cast<int>((value >> static_cast<unsigned>(i)) & 1U);
        Bit(models[node], bit);
        node = (node << 1U) | static_cast<uint32_t>(bit);
    }
}

void RangeEncoder::Direct(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
        range_ >>= 1U;
        if (((value >> static_cast<unsigned>(i)) & 1U) != 0) low_ += range_;
        while (range_ < kTop) {
            range_ <<= 8U;
            ShiftLow();
        }
    }
}

void RangeEncoder::ShiftLow() {
    if (static_cast<uint32_t>(low_) < 0xFF000000U || (low_ >> 32U) != 0) {
        uint8_t carry = cache_;
        do {
            out_.push_back(static_cast<uint8_t>(carry + static_cast<uint8_t>(low_ >> 32U)));
            carry = 0xFF;
        } while (--cacheSize_ != 0);
        cache_ = static_cast<uint8_t>(static_cast<uint32_t>(low_) >> 24U);
    }
    ++cacheSize_;
    low_ = (low_ & 0x00FFFFFFU) << 8U;
}

std::vector<uint8_t> RangeEncoder::Finish() {
    for (int i = 0; i < 5; ++i)
        ShiftLow();
    // The first byte is always 0: it is left out, and the decoder starts as if it read it.
    return {out_.begin() + 1, out_.end()};
}

RangeDecoder::RangeDecoder(const uint8_t* data, size_t size) : data_(data), size_(size) {
    for (int i = 0; i < 4; ++i)
        code_ = (code_ << 8U) | Next();
}

uint8_t RangeDecoder::Next() {
    // The decoder reads exactly the bytes the encoder wrote: a read past them is a stream that
    // no encoder made.
    if (at_ < size_) return data_[at_++];
    overrun_ = true;
    return 0;
}

void RangeDecoder::Normalize() {
    while (range_ < kTop) {
        range_ <<= 8U;
        code_ = (code_ << 8U) | Next();
    }
}

int RangeDecoder::Bit(BitModel& model) {
    const uint32_t bound = (range_ >> kProbabilityBits) * model.zero;
    int bit = 0;
    if (code_ < bound) {
        range_ = bound;
        model.zero = static_cast<uint16_t>(model.zero + ((kOne - model.zero) >> kAdaptShift));
    } else {
        code_ -= bound;
        range_ -= bound;
        model.zero = static_cast<uint16_t>(model.zero - (model.zero >> kAdaptShift));
        bit = 1;
    }
    Normalize();
    return bit;
}

uint32_t RangeDecoder::Tree(std::vector<BitModel>& models, int bits) {
    uint32_t node = 1;
    for (int i = 0; i < bits; ++i)
        node = (node << 1U) | static_cast<uint32_t>(Bit(models[node]));
    return node - (1U << static_cast<unsigned>(bits));
}

uint32_t RangeDecoder::Direct(int bits) {
    uint32_t value = 0;
    for (int i = 0; i < bits; ++i) {
        range_ >>= 1U;
        uint32_t bit = 0;
        if (code_ >= range_) {
            code_ -= range_;
            bit = 1;
        }
        value = (value << 1U) | bit;
        Normalize();
    }
    return value;
}

}  // namespace challenge
