#include "engine/prefs/stored_text.hpp"

#include <algorithm>

namespace engine {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at `at`, or 0 when it is not one (an
// overlong form, a surrogate, a code point past U+10FFFF, a cut sequence).
size_t SequenceLength(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

bool RepairUtf8(std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t length = SequenceLength(text, at);
        if (length == 0) break;
        at += length;
    }
    if (at == text.size()) return false;
    std::string repaired = text.substr(0, at);
    while (at < text.size()) {
        const size_t length = SequenceLength(text, at);
        if (length == 0) {
            repaired += kReplacement;
            ++at;
        } else {
            repaired.append(text, at, length);
            at += length;
        }
    }
    text = std::move(repaired);
    return true;
}

void RepairedTexts::Check(std::string& text, std::string_view where) {
    if (RepairUtf8(text) && count++ == 0) first = where;
}

std::string RepairedTexts::Line() const {
    return std::to_string(count) + " stored text(s) were not UTF-8 (the first: " + first +
           "); their bad bytes were replaced";
}

std::optional<std::string> JsonNestingProblem(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    if (deepest <= limit) return std::nullopt;
    return "nested " + std::to_string(deepest) + " levels deep, more than the " +
           std::to_string(limit) + " a stored value may have";
}

}  // namespace engine
