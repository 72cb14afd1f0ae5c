#pragma once
#include <SDL.h>

#include "engine/ui/input.hpp"

namespace engine::sdl {

/// The game key an SDL key stands for; Unknown for keys the game does not bind.
Key KeyFromSdl(SDL_Keycode key);

/// The game key a game-controller button stands for: the d-pad moves, A turns (X), B or a
/// shoulder holds (C), Start pauses (Escape); Unknown for the rest.
Key KeyFromControllerButton(SDL_GameControllerButton button);

}  // namespace engine::sdl
