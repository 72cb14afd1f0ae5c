/*
 * Makes the prefabs for coloured boxes and for the pooled sound object. Each one is a name plus a
 * function that adds and fills the components of an object, and MakeBoxTemplates collects one box
 * prefab per valid colour.
 */
#include "scene/prefabs.hpp"

#include <string>

#include "engine/audio/sound.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "screens/sound_objects.hpp"

engine::Prefab MakeBoxPrefab(BoxColor color, float size, int layer) {
    const int value = static_cast<int>(color);
    return engine::MakePrefab(
        "Box" + std::to_string(value), [value, size, layer](engine::GameObject& o) {
            o.AddComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& sprite) {
                sprite.look = "box";
                sprite.variant = value;
                sprite.size = {size, size};
                sprite.layer = layer;
            });
            o.AddComponent<ControlBox>(
                [&](ControlBox& box) { box.color = static_cast<BoxColor>(value); });
        });
}

BoxTemplates MakeBoxTemplates(float size, int layer) {
    BoxTemplates templates;
    for (int value = 1; value <= 9; ++value) {
        // Numbers that are no colour keep their default template, so the index always equals the
        // colour value.
        if (IsBoxColor(value))
            templates[static_cast<size_t>(value)] =
                MakeBoxPrefab(static_cast<BoxColor>(value), size, layer);
    }
    return templates;
}

engine::Prefab MakeSoundPrefab() {
    return engine::MakePrefab("Audio", [](engine::GameObject& o) {
        o.AddComponent<engine::SoundPlayer>();
        o.AddComponent<DespawnAudio>();
    });
}
