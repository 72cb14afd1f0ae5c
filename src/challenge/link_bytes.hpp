#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace challenge {

/// Appends the fields of a link's binary form: bytes, little-endian words, unsigned
/// variable-length numbers (7 bits a byte, low first) and 32-bit floats by their bits.
class ByteWriter {
public:
    void Byte(uint8_t value) { bytes_.push_back(value); }
    void Word(uint64_t value, int bytes);
    void Varint(uint64_t value);
    void Float(float value);
    void Append(const std::vector<uint8_t>& bytes);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

/// Reads what ByteWriter wrote from outside input: every read is bounded by the bytes there
/// are, and the first failure is kept (later reads give 0) so that a caller checks once.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t Byte();
    uint64_t Word(int bytes);
    /// At most 10 bytes; a longer run or one past 64 bits fails.
    uint64_t Varint();
    float Float();
    /// `count` bytes, or none when fewer are left.
    std::vector<uint8_t> Take(uint64_t count);

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    void Fail(const std::string& error) {
        if (error_.empty()) error_ = error;
    }
    size_t Left() const { return size_ - at_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    std::string error_;
};

/// CRC-32 (the polynomial of zip and PNG) of `size` bytes.
uint32_t Crc32(const uint8_t* data, size_t size);

}  // namespace challenge
