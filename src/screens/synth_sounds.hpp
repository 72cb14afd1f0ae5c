#pragma once
#include "engine/audio/sound.hpp"

/// The game's sounds, made by the program: short synthesised tones and a looping tune, so no
/// third-party audio ships with it.
struct GameSounds {
    engine::AudioClip win, lost, gameOver, destroyRow, rotate, down, music;
};

GameSounds MakeGameSounds();
