#pragma once
#include "engine/pool/object_pool.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

// Holders of the five object pools. Each adds a pool to its own scene object when created
// (before any first-frame step runs) and publishes it in its static field.

/// Board boxes.
class BoxPool : public engine::Component {
public:
    static engine::Ref<engine::ObjectPool> Pool;
    void OnCreate() override;
};

/// Boxes of the hold preview.
class HoldPool : public engine::Component {
public:
    static engine::Ref<engine::ObjectPool> pool;
    void OnCreate() override;
};

/// Boxes of the next preview.
class NextPool : public engine::Component {
public:
    static engine::Ref<engine::ObjectPool> pool;
    void OnCreate() override;
};

/// Sound objects.
class SoundPool : public engine::Component {
public:
    static engine::Ref<engine::ObjectPool> Pool;
    void OnCreate() override;
};

/// Effect objects.
class EffectPool : public engine::Component {
public:
    static engine::Ref<engine::ObjectPool> pool;
    void OnCreate() override;
};
