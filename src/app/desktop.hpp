#pragma once
#include <memory>

#include "app/options.hpp"
#include "engine/backend/sdl/sdl_window.hpp"
#include "engine/scene/scene.hpp"

/// The desktop game in an SDL window. With a script (or a screenshot request) the script
/// drives the frames and the window only paints, so it works with SDL's offscreen driver.
int RunDesktop(const Options& options);

/// Opens the game's window, saying on standard error how to run without one when it cannot.
std::unique_ptr<engine::SdlWindow> OpenGameWindow(const engine::Scene& scene, bool audio);

/// True while nothing moves: the game is frozen or none is on screen.
bool IdleScene(const engine::Scene& scene);
