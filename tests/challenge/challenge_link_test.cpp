#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "challenge/base64url.hpp"
#include "challenge/challenge_link.hpp"
#include "challenge/command_packing.hpp"
#include "challenge/link_bytes.hpp"
#include "challenge/link_fixture.hpp"
#include "replay/state_hash.hpp"

namespace {

using challenge::Challenge;
using challenge::ChallengeRead;

// Commands as a link keeps them: without their checks.
void ExpectSameCommands(const std::vector<ReplayCommand>& a, const std::vector<ReplayCommand>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].step, b[i].step) << "command " << i;
        EXPECT_EQ(a[i].inStep, b[i].inStep) << "command " << i;
        EXPECT_EQ(a[i].command, b[i].command) << "command " << i;
    }
}

void ExpectSameChallenge(const Challenge& sent, const Challenge& got) {
    EXPECT_EQ(LevelHash(sent.level), LevelHash(got.level));
    EXPECT_EQ(sent.seed, got.seed);
    EXPECT_EQ(sent.seedIsState, got.seedIsState);
    EXPECT_EQ(sent.computerPieces, got.computerPieces);
    ASSERT_EQ(sent.replay.has_value(), got.replay.has_value());
    if (!sent.replay) return;
    const Replay& a = *sent.replay;
    const Replay& b = *got.replay;
    ExpectSameCommands(a.commands, b.commands);
    EXPECT_EQ(a.timings, b.timings);
    EXPECT_EQ(a.player, b.player);
    EXPECT_EQ(a.currentType, b.currentType);
    EXPECT_EQ(a.countTime, b.countTime);
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.ending, b.ending);
    EXPECT_EQ(b.random, challenge::StartState(got));
    EXPECT_EQ(b.levelHash, LevelHash(got.level));
    EXPECT_FALSE(b.commandChecks);
}

// Bytes with their checksum made anew after `edit`: what a newer or another writer would send.
std::vector<uint8_t> Rechecked(std::vector<uint8_t> bytes,
                               const std::function<void(std::vector<uint8_t>&)>& edit) {
    bytes.resize(bytes.size() - 4);
    edit(bytes);
    const uint32_t crc = challenge::Crc32(bytes.data(), bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    return bytes;
}

}  // namespace

TEST(ChallengeLink, ShippedLevelsAndTheirWinningGamesComeBackWhole) {
    for (const char* number : {"01", "05", "22", "40"}) {
        SCOPED_TRACE(number);
        const Challenge sent = links_test::ShippedChallenge(number);
        const std::string link = challenge::ChallengeLink("http://127.0.0.1:8080/", sent);
        EXPECT_EQ(link.rfind("http://127.0.0.1:8080/#c=", 0), 0U);
        const ChallengeRead read = challenge::ReadChallengeLink(link);
        ASSERT_EQ(read.error, "");
        ExpectSameChallenge(sent, read.challenge);
        EXPECT_EQ(read.challenge.level.levelName, "CHALLENGE");
    }
}

TEST(ChallengeLink, AStartOfItsOwnAndCommandsOfEveryKindComeBack) {
    Challenge sent = links_test::ShippedChallenge("05");
    sent.seed = 12345678901234ULL;
    sent.seedIsState = false;
    Replay& r = *sent.replay;
    r.player = {0.2f, 0.05f, HoldRule::FallingPiece, true};
    r.timings = {0.4f, 0.04f, 0.1f, 0.0f};
    r.currentType = -1;
    r.countTime = 3.5f;
    r.ending = ReplayEnding::Over;
    r.commands.clear();
    int64_t step = 0;
    std::mt19937 random(7);
    for (int i = 0; i < 500; ++i) {
        step += static_cast<int64_t>(random() % (i % 50 == 0 ? 5000 : 40));
        ReplayCommand c;
        c.step = step;
        c.inStep = random() % 17 == 0;
        c.command.command = static_cast<Command>(random() % kCommandCount);
        if (c.command.command == Command::Pause) c.command.command = Command::Revive;
        if (c.command.command == Command::SoftDrop && random() % 2 == 0)
            c.command.press = Press::Up;
        if (InfoOf(c.command.command).setting) c.command.value = random() % 2 == 0 ? 1.0f : 0.0f;
        r.commands.push_back(c);
    }
    r.steps = step + 100;
    const ChallengeRead read = challenge::ReadChallengeBytes(challenge::ChallengeBytes(sent));
    ASSERT_EQ(read.error, "");
    ExpectSameChallenge(sent, read.challenge);
}

TEST(ChallengeLink, EveryChangedByteIsCaughtByTheCheck) {
    const std::vector<uint8_t> bytes =
        challenge::ChallengeBytes(links_test::ShippedChallenge("05"));
    for (size_t at = 0; at < bytes.size(); ++at) {
        for (const int flip : {0x01, 0x80, 0xff}) {
            std::vector<uint8_t> damaged = bytes;
            damaged[at] = static_cast<uint8_t>(damaged[at] ^ flip);
            const ChallengeRead read = challenge::ReadChallengeBytes(damaged);
            ASSERT_NE(read.error.find("damaged"), std::string::npos) << "byte " << at;
        }
    }
}

TEST(ChallengeLink, WhatOpensNothingSaysWhy) {
    const std::vector<uint8_t> good = challenge::ChallengeBytes(links_test::ShippedChallenge("05"));
    const std::string goodText = challenge::ToBase64Url(good);
    struct Case {
        const char* name;
        std::string link;
        const char* says;
    };
    const auto text = [](const std::vector<uint8_t>& bytes) {
        return "#c=" + challenge::ToBase64Url(bytes);
    };
    const Case cases[] = {
        {"no link at all", "http://127.0.0.1:8080/", "no #c= part"},
        {"empty", "#c=", "cut short"},
        {"not base64url", "#c=" + goodText.substr(0, 40) + "*" + goodText.substr(41), "damaged"},
        {"cut short", "#c=" + goodText.substr(0, goodText.size() - 6), "damaged"},
        {"too long", "#c=" + std::string(20000, 'A'), "too long"},
        {"a newer version", text(Rechecked(good, [](std::vector<uint8_t>& b) { b[0] = 2; })),
         "version 2"},
        {"another mode", text(Rechecked(good, [](std::vector<uint8_t>& b) { b[1] = 2; })), "mode"},
        {"a box in the top row",
         text(Rechecked(good, [](std::vector<uint8_t>& b) { b[2] = 0x30; })),
         "cannot be played: board row 1"},
        {"an unknown colour", text(Rechecked(good, [](std::vector<uint8_t>& b) { b[60] = 0x8f; })),
         "is not a box colour"},
        {"an unknown mission", text(Rechecked(good, [](std::vector<uint8_t>& b) { b[107] = 9; })),
         "is not a mission kind"},
        {"bytes after the end",
         text(Rechecked(good, [](std::vector<uint8_t>& b) { b.push_back(0); })),
         "more than this version reads"},
        {"a replay cut short",
         text(Rechecked(good, [](std::vector<uint8_t>& b) { b.resize(b.size() - 9); })),
         "ends too soon"},
    };
    for (const Case& c : cases) {
        const ChallengeRead read = challenge::ReadChallengeLink(c.link);
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.name << ": " << read.error;
        EXPECT_EQ(read.error.rfind("This challenge link ", 0), 0U) << c.name;
    }
}

TEST(ChallengeLink, AReplayPastTheBoundsOfEveryReplayIsRefused) {
    Challenge sent = links_test::ShippedChallenge("05");
    sent.replay->steps = sent.replay->commands.back().step + 4 * 60 * 60 * 60;  // 4 h after
    EXPECT_NE(challenge::ReadChallengeBytes(challenge::ChallengeBytes(sent)).error.find("an hour"),
              std::string::npos);
    sent = links_test::ShippedChallenge("05");
    sent.replay->player.repeatDelay = 30.0f;
    EXPECT_NE(challenge::ReadChallengeBytes(challenge::ChallengeBytes(sent))
                  .error.find("repeatDelay needs seconds"),
              std::string::npos);
}

TEST(CommandPacking, StreamsOfNoEncoderAreRefused) {
    std::vector<ReplayCommand> out;
    // Nothing at all, for commands that need bits.
    EXPECT_NE(challenge::UnpackCommands({}, 3, out), "");
    // A stream of one command read as two.
    ReplayCommand one;
    one.step = 60;
    one.command.command = Command::HardDrop;
    const std::vector<uint8_t> packed = challenge::PackCommands({one});
    EXPECT_EQ(challenge::UnpackCommands(packed, 1, out), "");
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0].step, 60);
    EXPECT_NE(challenge::UnpackCommands(packed, 2, out), "");
}

TEST(Base64Url, BytesOfEveryLengthComeBackAndOtherTextIsRefused) {
    std::vector<uint8_t> bytes;
    for (int length = 0; length < 8; ++length) {
        const std::string text = challenge::ToBase64Url(bytes);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789-_"),
                  std::string::npos);
        EXPECT_EQ(challenge::FromBase64Url(text), bytes) << length;
        bytes.push_back(static_cast<uint8_t>(0xfb + length));
    }
    EXPECT_EQ(challenge::FromBase64Url("AAAAA"), std::nullopt);  // five: no encoding ends so
    EXPECT_EQ(challenge::FromBase64Url("AA=="), std::nullopt);
    EXPECT_EQ(challenge::FromBase64Url("A+/A"), std::nullopt);
}
