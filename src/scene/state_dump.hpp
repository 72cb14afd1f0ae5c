#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {
class Scene;
}

/// The game's state as one JSON object: board, pieces, score, missions, timings, which
/// menus are on screen and what the read-outs show.
nlohmann::json DumpState(const engine::Scene& scene);

/// What the player's features show, by name: "settings" (the settings, bindings, the settings
/// screen's page and message), "records" (finished games and the running tally), "ghost"
/// (the landing shadow's cells), "screens" (the screens over the game and their texts) and
/// "challenge" (a challenge link's card and what it holds).
/// Nothing for another name.
std::optional<nlohmann::json> DumpPart(const engine::Scene& scene, const std::string& part);
