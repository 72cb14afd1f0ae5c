#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

/// The game's state as one JSON object: board, pieces, score, missions, timings, which
/// menus are on screen and what the read-outs show.
nlohmann::json DumpState(const engine::Scene& scene);
