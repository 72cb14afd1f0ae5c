#include "challenge/base64url.hpp"

namespace challenge {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

}  // namespace

std::string ToBase64Url(const std::vector<uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    uint32_t bits = 0;
    int held = 0;
    for (const uint8_t byte : bytes) {
        bits = (bits << 8U) | byte;
        held += 8;
        while (held >= 6) {
            held -= 6;
            text.push_back(kAlphabet[(bits >> static_cast<unsigned>(held)) & 0x3fU]);
        }
    }
    if (held > 0) text.push_back(kAlphabet[(bits << static_cast<unsigned>(6 - held)) & 0x3fU]);
    return text;
}

std::optional<std::vector<uint8_t>> FromBase64Url(std::string_view text) {
    // One character left over carries less than a byte: no encoding ends so.
    if (text.size() % 4 == 1) return std::nullopt;
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 3 / 4);
    uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const int value = Sextet(c);
        if (value < 0) return std::nullopt;
        bits = ((bits << 6U) | static_cast<uint32_t>(value)) & 0xffffffU;
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<uint8_t>((bits >> static_cast<unsigned>(held)) & 0xffU));
        }
    }
    return bytes;
}

}  // namespace challenge
