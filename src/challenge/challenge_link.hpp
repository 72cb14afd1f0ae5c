#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "challenge/challenge.hpp"

namespace challenge {

/// The version of the binary form this program writes and reads.
constexpr int kLinkVersion = 1;
/// What a link's fragment starts with.
constexpr std::string_view kFragment = "#c=";
/// Longer texts are no link this program makes.
constexpr size_t kMaxLinkLength = 16384;

/// The binary form: a version byte, the mode, 11 x 19 cells at 4 bits (top row first), the
/// missions, the seed, the computer's pieces, optionally a replay (its start settings where
/// they differ from the game's own, its packed commands and its end), and a CRC-32 of all that.
/// A replay that resumed a saved game cannot go in: it needs the saved game.
std::vector<uint8_t> ChallengeBytes(const Challenge& challenge);

/// The link: `address` (the page's) with the fragment "#c=" and the bytes in base64url.
std::string ChallengeLink(const std::string& address, const Challenge& challenge);

struct ChallengeRead {
    Challenge challenge;
    std::string error;  ///< for a person: why the link opens nothing; empty when it was read
};

/// Reads the binary form from outside input: bounded everywhere, the checksum first, then the
/// version, then a level the game can play and a replay within the bounds of every replay.
ChallengeRead ReadChallengeBytes(const std::vector<uint8_t>& bytes);

/// Reads a whole link, its fragment ("#c=..."), or the text after "c=".
ChallengeRead ReadChallengeLink(std::string_view link);

}  // namespace challenge
