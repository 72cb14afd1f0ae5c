#pragma once
#include <span>

namespace engine::sdl {

/// The bytes of the game's TrueType font, compiled into the program at build time.
std::span<const unsigned char> EmbeddedFont();

}  // namespace engine::sdl
