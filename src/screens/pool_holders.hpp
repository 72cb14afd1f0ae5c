#pragma once
#include "engine/pool/object_pool.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene.hpp"

// Holders of the five object pools. Each adds a pool to its own scene object when created
// (before any first-frame step runs) and keeps it in its field; the scene's first holder of
// each kind is the one its scene finds.

/// Board boxes.
class BoxPool : public engine::Component {
public:
    engine::Ref<engine::ObjectPool> Pool;
    void OnCreate() override;
    engine::ObjectPool* Held() const { return Pool.Get(); }
};

/// Boxes of the hold preview.
class HoldPool : public engine::Component {
public:
    engine::Ref<engine::ObjectPool> pool;
    void OnCreate() override;
    engine::ObjectPool* Held() const { return pool.Get(); }
};

/// Boxes of the next preview.
class NextPool : public engine::Component {
public:
    engine::Ref<engine::ObjectPool> pool;
    void OnCreate() override;
    engine::ObjectPool* Held() const { return pool.Get(); }
};

/// Sound objects.
class SoundPool : public engine::Component {
public:
    engine::Ref<engine::ObjectPool> Pool;
    void OnCreate() override;
    engine::ObjectPool* Held() const { return Pool.Get(); }
};

/// Effect objects.
class EffectPool : public engine::Component {
public:
    engine::Ref<engine::ObjectPool> pool;
    void OnCreate() override;
    engine::ObjectPool* Held() const { return pool.Get(); }
};

/// The pool of `scene`'s holder of kind `Holder`, or null when the scene has none.
template <class Holder>
engine::ObjectPool* PoolOf(const engine::Scene& scene) {
    const Holder* holder = scene.Find<Holder>();
    return holder != nullptr ? holder->Held() : nullptr;
}
