#include "challenge/link_bytes.hpp"

#include <array>
#include <cstring>

namespace challenge {

namespace {

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1U) : c >> 1U;
        table[n] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();
constexpr int kMaxVarintBytes = 10;

}  // namespace

void ByteWriter::Word(uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        Byte(static_cast<uint8_t>((value >> (8 * i)) & 0xffU));
}

void ByteWriter::Varint(uint64_t value) {
    while (value >= 0x80U) {
        Byte(static_cast<uint8_t>((value & 0x7fU) | 0x80U));
        value >>= 7U;
    }
    Byte(static_cast<uint8_t>(value));
}

void ByteWriter::Float(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Word(bits, 4);
}

void ByteWriter::Append(const std::vector<uint8_t>& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

uint8_t ByteReader::Byte() {
    if (Failed()) return 0;
    if (at_ >= size_) {
        Fail("it ends too soon");
        return 0;
    }
    return data_[at_++];
}

uint64_t ByteReader::Word(int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(Byte()) << (8 * i);
    return Failed() ? 0 : value;
}

uint64_t ByteReader::Varint() {
    uint64_t value = 0;
    for (int i = 0; i < kMaxVarintBytes; ++i) {
        const uint8_t byte = Byte();
        if (Failed()) return 0;
        const uint64_t part = byte & 0x7fU;
        // The tenth byte holds the 64th bit alone.
        if (i == kMaxVarintBytes - 1 && part > 1U) break;
        value |= part << (7 * i);
        if ((byte & 0x80U) == 0) return value;
    }
    Fail("a number in it is too long");
    return 0;
}

float ByteReader::Float() {
    const auto bits = static_cast<uint32_t>(Word(4));
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::vector<uint8_t> ByteReader::Take(uint64_t count) {
    if (Failed()) return {};
    if (count > Left()) {
        Fail("it ends too soon");
        return {};
    }
    std::vector<uint8_t> taken(data_ + at_, data_ + at_ + count);
    at_ += static_cast<size_t>(count);
    return taken;
}

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t c = 0xFFFFFFFFU;
    for (size_t i = 0; i < size; ++i)
        c = kCrcTable[(c ^ data[i]) & 0xffU] ^ (c >> 8U);
    return c ^ 0xFFFFFFFFU;
}

}  // namespace challenge
