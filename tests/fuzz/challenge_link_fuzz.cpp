// Challenge links: the input is the body of a link's binary form, read once as it is and once
// with its checksum made right (so that the fuzzer reaches past the check); the text reader
// takes it too. A link that reads writes back to the same bytes, and its card, its game and
// its replay run in the player's scene with the board checked after every step.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "challenge/challenge_link.hpp"
#include "challenge/challenge_screen.hpp"
#include "challenge/link_bytes.hpp"
#include "engine/scene/scene.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

// Enough for a few pieces of the watched game and of the played one.
constexpr int kWatchSteps = 2000;
constexpr int kPlaySteps = 300;

void RequireWritesBack(const challenge::Challenge& read) {
    const std::vector<uint8_t> bytes = challenge::ChallengeBytes(read);
    const challenge::ChallengeRead again = challenge::ReadChallengeBytes(bytes);
    if (!again.error.empty()) fuzz::Fail("a written link does not read: " + again.error);
    fuzz::Require(challenge::ChallengeBytes(again.challenge) == bytes,
                  "a written link reads as another challenge");
}

void Play(const challenge::Challenge& read) {
    GameApp app = fuzz::StartGame(fuzz::ShippedConfig(), nullptr, 0);
    ChallengeScreen& screen = app.scene->Get<ChallengeScreen>();
    screen.Open(read);
    screen.Watch();
    for (int step = 0; step < kWatchSteps && screen.Watching(); ++step) {
        app.scene->Step();
        fuzz::CheckBoard(*app.scene);
    }
    screen.Open(read);
    screen.Play();
    fuzz::PlayAndCheck(*app.scene, read.seed, kPlaySteps);
}

void Read(const std::vector<uint8_t>& bytes) {
    const challenge::ChallengeRead read = challenge::ReadChallengeBytes(bytes);
    if (!read.error.empty()) {
        fuzz::Require(read.error.rfind("This challenge link ", 0) == 0, "a refusal says why");
        return;
    }
    RequireWritesBack(read.challenge);
    Play(read.challenge);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)challenge::ReadChallengeLink(fuzz::Text(data, size));
    std::vector<uint8_t> bytes(data, data + size);
    Read(bytes);
    const uint32_t crc = challenge::Crc32(data, size);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(crc >> (8 * i)));
    Read(bytes);
    return 0;
}
