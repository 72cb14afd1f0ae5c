#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/game_app.hpp"
#include "bot/bot_game.hpp"
#include "engine/prefs/key_value_store.hpp"
#include "playfield/game_types.hpp"

/// A game in a scene of its own that never touches the player's saves: its store lives in
/// memory (or is the one given), it opens no address, and every level is unlocked. Bots,
/// replays and the level check play in such scenes.
GameAppResult BuildSessionApp(const Options& options, uint64_t seed, bool headless,
                              std::unique_ptr<engine::KeyValueStore> store = nullptr);

/// Unlocks every level of the game just built in `scene`, as BuildSessionApp does.
void UnlockEveryLevel(const engine::Scene& scene);

/// Why `--level LEVEL` names no level of the built game (a bad command line), or empty when it
/// names one.
std::string LevelOptionError(int32_t level, const GameApp& app);

/// One game step.
void StepGame(GameApp& app);
