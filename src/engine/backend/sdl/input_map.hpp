#pragma once
#include <SDL.h>

#include "engine/ui/input.hpp"

namespace engine::sdl {

/// The game key an SDL key stands for; Unknown for keys the game does not bind.
Key KeyFromSdl(SDL_Keycode key);

/// The Pad key a game-controller button stands for; Unknown for the rest (the stick
/// presses, the guide button).
Key KeyFromControllerButton(SDL_GameControllerButton button);

}  // namespace engine::sdl
