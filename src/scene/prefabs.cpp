#include "scene/prefabs.hpp"

#include <string>

#include "engine/audio/sound.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "screens/sound_objects.hpp"

engine::Prefab MakeBoxPrefab(BoxColor color, float size) {
    const int value = static_cast<int>(color);
    return engine::MakePrefab("Box" + std::to_string(value), [value, size](engine::GameObject& o) {
        o.AddComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& sprite) {
            sprite.look = "box";
            sprite.variant = value;
            sprite.size = {size, size};
            sprite.layer = 10;
        });
        o.AddComponent<ControlBox>(
            [&](ControlBox& box) { box.color = static_cast<BoxColor>(value); });
    });
}

BoxTemplates MakeBoxTemplates(float size) {
    BoxTemplates templates;
    for (int value = 1; value <= 9; ++value) {
        if (IsBoxColor(value))
            templates[static_cast<size_t>(value)] =
                MakeBoxPrefab(static_cast<BoxColor>(value), size);
    }
    return templates;
}

engine::Prefab MakeSoundPrefab() {
    return engine::MakePrefab("Audio", [](engine::GameObject& o) {
        o.AddComponent<engine::SoundPlayer>();
        o.AddComponent<DespawnAudio>();
    });
}
