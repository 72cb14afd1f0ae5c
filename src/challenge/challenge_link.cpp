#include "challenge/challenge_link.hpp"

#include <limits>

#include "challenge/base64url.hpp"
#include "challenge/command_packing.hpp"
#include "challenge/link_bytes.hpp"
#include "engine/platform/random.hpp"
#include "replay/replay_text.hpp"
#include "replay/state_hash.hpp"
#include "store/level_loader.hpp"

namespace challenge {

namespace {

constexpr int kCells = kBoardWidth * kBoardHeight;
constexpr int kCrcBytes = 4;
// More commands than six hours of the quickest play give: no game recorded them.
constexpr uint64_t kMaxCommands = 400000;
constexpr uint64_t kMaxInt32 = std::numeric_limits<int32_t>::max();
constexpr const char* kLevelName = "CHALLENGE";

enum class StartKind : uint8_t { Seed = 0, State = 1 };
enum class HasReplay : uint8_t { No = 0, Yes = 1 };

// What a replay's start holds beside the game's own settings.
enum ReplayFlag : uint8_t {
    kHoldFalling = 1U << 0U,
    kResumeCountdown = 1U << 1U,
    kRepeatTimes = 1U << 2U,
    kTimings = 1U << 3U,
    kCarry = 1U << 4U,
    kAllFlags = (1U << 5U) - 1U,
};

constexpr ReplayEnding kEndings[] = {ReplayEnding::Won, ReplayEnding::Over, ReplayEnding::Left};

uint8_t EndingByte(ReplayEnding ending) {
    for (size_t i = 0; i < std::size(kEndings); ++i) {
        if (kEndings[i] == ending) return static_cast<uint8_t>(i);
    }
    return 2;
}

void WriteBoard(const LevelInfo& level, ByteWriter& out) {
    uint8_t pending = 0;
    for (int i = 0; i < kCells; ++i) {
        const auto r = static_cast<size_t>(i / kBoardWidth);
        const auto x = static_cast<size_t>(i % kBoardWidth);
        uint8_t cell = 0;
        if (r < level.rows.size() && x < level.rows[r].cells.size())
            cell = static_cast<uint8_t>(static_cast<int>(level.rows[r].cells[x]) & 0xf);
        if (i % 2 == 0) {
            pending = static_cast<uint8_t>(cell << 4U);
        } else {
            out.Byte(static_cast<uint8_t>(pending | cell));
        }
    }
    out.Byte(pending);  // 209 cells: the last byte holds one
}

void ReadBoard(ByteReader& in, LevelInfo& level) {
    level.rows.assign(kBoardHeight, Row{});
    uint8_t byte = 0;
    for (int i = 0; i < kCells; ++i) {
        if (i % 2 == 0) byte = in.Byte();
        const auto cell = static_cast<int>(i % 2 == 0 ? byte >> 4U : byte & 0xfU);
        level.rows[static_cast<size_t>(i / kBoardWidth)].cells.push_back(
            static_cast<BoxColor>(cell));
    }
}

void WriteMission(const Mission& mission, ByteWriter& out) {
    out.Byte(static_cast<uint8_t>(mission.type));
    out.Varint(static_cast<uint64_t>(mission.number < 0 ? 0 : mission.number));
}

Mission ReadMission(ByteReader& in) {
    Mission mission;
    mission.type = static_cast<MissonType>(in.Byte());
    const uint64_t number = in.Varint();
    if (number > kMaxInt32) in.Fail("a mission asks for more than a game can count");
    mission.number = static_cast<int32_t>(number);
    return mission;
}

void WriteReplay(const Replay& r, ByteWriter& out) {
    const PlaySettings ownPlay;
    const PlayTimings ownTimings;
    const bool repeats = r.player.repeatDelay != ownPlay.repeatDelay ||
                         r.player.repeatPeriod != ownPlay.repeatPeriod;
    const bool carry = r.currentType != 0 || r.countTime != 5.0f;
    uint8_t flags = 0;
    if (r.player.hold == HoldRule::FallingPiece) flags |= kHoldFalling;
    if (r.player.resumeCountdown) flags |= kResumeCountdown;
    if (repeats) flags |= kRepeatTimes;
    if (!(r.timings == ownTimings)) flags |= kTimings;
    if (carry) flags |= kCarry;
    out.Byte(flags);
    if (repeats) {
        out.Float(r.player.repeatDelay);
        out.Float(r.player.repeatPeriod);
    }
    if ((flags & kTimings) != 0) {
        for (const float t : {r.timings.timeToMoveDownLow, r.timings.timeToMoveDownHigh,
                              r.timings.timeToHorizontal, r.timings.timeToDestroyRow})
            out.Float(t);
    }
    if (carry) {
        out.Byte(static_cast<uint8_t>(r.currentType + 1));
        out.Float(r.countTime);
    }
    out.Varint(r.commands.size());
    const std::vector<uint8_t> packed = PackCommands(r.commands);
    out.Varint(packed.size());
    out.Append(packed);
    out.Byte(EndingByte(r.ending));
    out.Varint(static_cast<uint64_t>(r.steps));
    out.Varint(static_cast<uint64_t>(r.score < 0 ? 0 : r.score));
    out.Word(r.hash, 8);
}

// The replay's start and end as written; the commands' error, if any, in `error`.
Replay ReadReplay(ByteReader& in) {
    Replay r;
    const uint8_t flags = in.Byte();
    if ((flags & ~kAllFlags) != 0) in.Fail("its replay holds settings this version does not know");
    r.player.hold = (flags & kHoldFalling) != 0 ? HoldRule::FallingPiece : HoldRule::NextPiece;
    r.player.resumeCountdown = (flags & kResumeCountdown) != 0;
    if ((flags & kRepeatTimes) != 0) {
        r.player.repeatDelay = in.Float();
        r.player.repeatPeriod = in.Float();
    }
    if ((flags & kTimings) != 0) {
        r.timings.timeToMoveDownLow = in.Float();
        r.timings.timeToMoveDownHigh = in.Float();
        r.timings.timeToHorizontal = in.Float();
        r.timings.timeToDestroyRow = in.Float();
    }
    if ((flags & kCarry) != 0) {
        r.currentType = static_cast<int32_t>(in.Byte()) - 1;
        r.countTime = in.Float();
    }
    const uint64_t count = in.Varint();
    if (count > kMaxCommands) in.Fail("its replay holds more commands than any game gives");
    const std::vector<uint8_t> packed = in.Take(in.Varint());
    if (!in.Failed()) {
        if (std::string error = UnpackCommands(packed, count, r.commands); !error.empty())
            in.Fail("its replay is damaged: " + error);
    }
    const uint8_t ending = in.Byte();
    if (ending >= std::size(kEndings)) in.Fail("its replay ends in a way no game does");
    r.ending = kEndings[ending < std::size(kEndings) ? ending : 0];
    const uint64_t steps = in.Varint();
    const uint64_t score = in.Varint();
    if (steps > kMaxInt32 * 2 || score > kMaxInt32) in.Fail("its replay's end is out of bounds");
    r.steps = static_cast<int64_t>(steps);
    r.score = static_cast<int32_t>(score);
    r.hash = in.Word(8);
    return r;
}

ChallengeRead Refused(const std::string& why) {
    ChallengeRead read;
    read.error = "This challenge link " + why;
    return read;
}

// The replay as the link gave it, held to the bounds of every replay file: written as text and
// read back, it meets each check the text form makes.
std::string BoundReplay(Replay& replay) {
    ReplayParse parsed = ParseReplay(ReplayToText(replay));
    if (!parsed.error.empty()) return parsed.error;
    parsed.replay.commandChecks = false;
    replay = std::move(parsed.replay);
    return {};
}

}  // namespace

uint64_t StartState(const Challenge& challenge) {
    if (challenge.seedIsState) return challenge.seed;
    engine::Random random;
    random.Seed(challenge.seed);
    return random.State();
}

std::vector<uint8_t> ChallengeBytes(const Challenge& c) {
    ByteWriter out;
    out.Byte(static_cast<uint8_t>(kLinkVersion));
    out.Byte(static_cast<uint8_t>(GameMode::Level));
    WriteBoard(c.level, out);
    WriteMission(c.level.misson1, out);
    WriteMission(c.level.misson2, out);
    if (c.seedIsState) {
        out.Byte(static_cast<uint8_t>(StartKind::State));
        out.Word(c.seed, 8);
    } else {
        out.Byte(static_cast<uint8_t>(StartKind::Seed));
        out.Varint(c.seed);
    }
    out.Varint(static_cast<uint64_t>(c.computerPieces < 0 ? 0 : c.computerPieces));
    const bool withReplay = c.replay && c.replay->saved.empty();
    out.Byte(static_cast<uint8_t>(withReplay ? HasReplay::Yes : HasReplay::No));
    if (withReplay) WriteReplay(*c.replay, out);
    const std::vector<uint8_t>& body = out.Bytes();
    out.Word(Crc32(body.data(), body.size()), kCrcBytes);
    return out.Bytes();
}

std::string ChallengeLink(const std::string& address, const Challenge& challenge) {
    return address + std::string(kFragment) + ToBase64Url(ChallengeBytes(challenge));
}

ChallengeRead ReadChallengeBytes(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 1 + kCrcBytes) return Refused("is cut short");
    const size_t body = bytes.size() - kCrcBytes;
    ByteReader crc(bytes.data() + body, kCrcBytes);
    if (crc.Word(kCrcBytes) != Crc32(bytes.data(), body))
        return Refused("is damaged: its check does not match (was it cut or changed?)");
    if (bytes[0] != kLinkVersion) {
        return Refused("is of version " + std::to_string(bytes[0]) + "; this game reads version " +
                       std::to_string(kLinkVersion) + " (a newer Boxfall made it?)");
    }
    ByteReader in(bytes.data() + 1, body - 1);
    ChallengeRead read;
    Challenge& c = read.challenge;
    if (in.Byte() != static_cast<uint8_t>(GameMode::Level))
        return Refused("holds a game mode this version does not play");
    c.level.levelName = kLevelName;
    ReadBoard(in, c.level);
    c.level.misson1 = ReadMission(in);
    c.level.misson2 = ReadMission(in);
    const uint8_t start = in.Byte();
    if (start == static_cast<uint8_t>(StartKind::State)) {
        c.seedIsState = true;
        c.seed = in.Word(8);
    } else if (start == static_cast<uint8_t>(StartKind::Seed)) {
        c.seed = in.Varint();
    } else {
        in.Fail("starts its pieces in a way this version does not know");
    }
    const uint64_t pieces = in.Varint();
    if (pieces > kMaxInt32) in.Fail("says the computer used more pieces than a game can count");
    c.computerPieces = static_cast<int32_t>(pieces);
    const uint8_t hasReplay = in.Byte();
    if (hasReplay == static_cast<uint8_t>(HasReplay::Yes)) {
        c.replay = ReadReplay(in);
    } else if (hasReplay != static_cast<uint8_t>(HasReplay::No)) {
        in.Fail("holds parts this version does not know");
    }
    if (!in.Failed() && in.Left() != 0) in.Fail("holds more than this version reads");
    if (in.Failed()) return Refused("cannot be read: " + in.Error());
    if (auto problem = CheckLevel(c.level))
        return Refused("holds a level that cannot be played: " + *problem);
    if (c.replay) {
        c.replay->mode = GameMode::Level;
        c.replay->level = 1;
        c.replay->levelHash = LevelHash(c.level);
        c.replay->random = StartState(c);
        if (std::string error = BoundReplay(*c.replay); !error.empty())
            return Refused("holds a replay no game can play: " + error);
    }
    return read;
}

ChallengeRead ReadChallengeLink(std::string_view link) {
    if (link.size() > kMaxLinkLength) return Refused("is too long to be one");
    std::string_view data = link;
    if (const size_t at = link.find(kFragment); at != std::string_view::npos) {
        data = link.substr(at + kFragment.size());
    } else if (link.rfind("c=", 0) == 0) {
        data = link.substr(2);
    } else if (link.find('#') != std::string_view::npos ||
               link.find('/') != std::string_view::npos) {
        return Refused("has no challenge in it (no #c= part)");
    }
    const auto bytes = FromBase64Url(data);
    if (!bytes) return Refused("is damaged: it holds characters or a length no link has");
    return ReadChallengeBytes(*bytes);
}

}  // namespace challenge
