#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace challenge {

/// Bytes as base64url without padding (A-Z a-z 0-9 - _): safe in an address's fragment.
std::string ToBase64Url(const std::vector<uint8_t>& bytes);
/// The bytes of a base64url text; nothing for a character outside the alphabet or a length
/// no encoding gives. Padding is not taken.
std::optional<std::vector<uint8_t>> FromBase64Url(std::string_view text);

}  // namespace challenge
