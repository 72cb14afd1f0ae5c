#pragma once
#include "engine/scene/prefab.hpp"
#include "playfield/control_game.hpp"

/// A board box of one colour: a sprite and a ControlBox.
engine::Prefab MakeBoxPrefab(BoxColor color, float size, int layer);
/// The colour templates, index = BoxColor value; index 0 and 8 stay empty.
BoxTemplates MakeBoxTemplates(float size, int layer);
/// The pooled sound object: a sound player and a DespawnAudio.
engine::Prefab MakeSoundPrefab();
