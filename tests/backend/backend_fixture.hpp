#pragma once
#include <memory>

#include "engine/prefs/memory_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene.hpp"

namespace backend_test {

/// An engine-only scene with an in-memory store and a camera at the origin (100 canvas
/// pixels per world unit, world (0, 0) at canvas (360, 640)).
struct SceneFixture {
    SceneFixture() : scene(MakeServices()) {
        camera = &scene.CreateObject("Camera").AddComponent<engine::Camera>();
    }
    static engine::Services MakeServices() {
        engine::Services services;
        services.store = std::make_unique<engine::MemoryStore>();
        return services;
    }

    engine::Scene scene;
    engine::Camera* camera = nullptr;
};

}  // namespace backend_test
