#pragma once
#include "engine/scene/scene.hpp"

/// Creates the saved-game stores and the level progress store. Each reads or creates its saved
/// state as it is attached, so the scene adds them before the game controller.
void AddStores(engine::Scene& scene);
