#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/game_app.hpp"
#include "engine/prefs/key_value_store.hpp"

/// What the fuzz targets share: the game as the binary builds it, in this process, and the
/// checks every played frame must pass.
namespace fuzz {

/// The input as text, bytes unchanged.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Ends the run with `what`: the fuzzer keeps the input as a finding.
[[noreturn]] void Fail(const std::string& what);
/// Fails with `what` when `holds` is false; checks with a message built from values test first
/// and call Fail, so that the message is made only for a finding.
inline void Require(bool holds, const char* what) {
    if (!holds) Fail(what);
}

/// The shipped settings and levels, read once per process.
const GameSceneConfig& ShippedConfig();

/// The game on the headless backend with `store` (a fresh in-memory one when null), piece draws
/// seeded with `seed`, past its first frame. Its log goes nowhere: most fuzzed inputs are bad.
GameApp StartGame(const GameSceneConfig& config, std::unique_ptr<engine::KeyValueStore> store,
                  uint64_t seed);

/// The board as the play rules keep it (testing_support::BoardProblems: every shown box in
/// its cell at its place, the falling piece on the board), and every box with a colour.
void CheckBoard(const engine::Scene& scene);

/// `frames` frames of player controls drawn from `seed`, the board checked after each.
void PlayAndCheck(engine::Scene& scene, uint64_t seed, int frames);

/// FNV-1a of the input: play that follows an input is seeded with it.
uint64_t Hash(std::string_view bytes);

}  // namespace fuzz
