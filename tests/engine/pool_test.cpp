/*
 * Checks that an object pool hands out copies of a prefab, takes them back switched off, and gives
 * them out again before making new ones. PoolFixture supplies the pool and a prefab, and the tests
 * follow copies through spawn, despawn and a second spawn. They tell a reused copy from a new one
 * by comparing addresses, and read the spawned and free counts for the copies that are out and
 * those waiting. Copies destroyed by other code must leave the pool for good once a scene step has
 * freed them.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/pool/object_pool.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine_fixture.hpp"

namespace {

using engine::Color;
using engine::GameObject;
using engine::ObjectPool;
using engine::Ref;
using engine::SpriteRenderer;
using engine::Vec3;

engine::Prefab BoxPrefab(const char* name) {
    return engine::MakePrefab(name, [](GameObject& object) {
        object.AddComponent<SpriteRenderer>([](SpriteRenderer& s) { s.look = "box"; });
    });
}

/// A pool on a moved and scaled object, so that world and local positions differ.
struct PoolFixture : engine_test::SceneFixture {
    GameObject& poolObject = MakePoolObject(scene, "pool");
    ObjectPool& pool = poolObject.AddComponent<ObjectPool>();
    engine::Prefab box = BoxPrefab("box");

    // Static, so a test can set up a second pool's object the same way. Under this parent a copy
    // placed at world (4, 6) has the local position ((4 - 10) / 2, (6 - 20) / 2) = (-3, -7), so
    // mixing up the two spaces fails the check.
    static GameObject& MakePoolObject(engine::Scene& scene, const char* name) {
        GameObject& object = scene.CreateObject(name);
        object.SetLocalPosition({10.0f, 20.0f, 0.0f});
        object.SetLocalScale({2.0f, 2.0f, 1.0f});
        return object;
    }
};

TEST(ObjectPool, SpawnsActiveCopiesUnderThePoolAtAPositionOrAtItsOrigin) {
    PoolFixture f;
    GameObject& placed = f.pool.Spawn(f.box, {4.0f, 6.0f, 0.0f});
    GameObject& atOrigin = f.pool.Spawn(f.box);

    EXPECT_NE(&placed, &atOrigin);
    for (GameObject* copy : {&placed, &atOrigin}) {
        EXPECT_EQ(copy->Parent(), &f.poolObject);
        EXPECT_TRUE(copy->ActiveInHierarchy());
        EXPECT_TRUE(f.pool.IsSpawned(*copy));
        EXPECT_NE(copy->GetComponent<SpriteRenderer>(), nullptr);
    }
    EXPECT_EQ(placed.WorldPosition(), (Vec3{4.0f, 6.0f, 0.0f}));
    EXPECT_EQ(atOrigin.WorldPosition(), (Vec3{10.0f, 20.0f, 0.0f}));
    EXPECT_EQ(f.pool.SpawnedCount(), 2u);
}

TEST(ObjectPool, DespawnKeepsTheCopyForReuseWithItsScaleAndTint) {
    PoolFixture f;
    GameObject& copy = f.pool.Spawn(f.box, {1.0f, 1.0f, 0.0f});
    copy.SetLocalScale({0.5f, 0.25f, 1.0f});
    copy.GetComponent<SpriteRenderer>()->tint = Color{255, 255, 255, 127};
    // Moved elsewhere while out: the next spawn still puts it under the pool.
    GameObject& elsewhere = f.scene.CreateObject("elsewhere");
    copy.SetParent(&elsewhere);

    f.pool.Despawn(copy);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_FALSE(copy.IsDestroyed());
    EXPECT_FALSE(f.pool.IsSpawned(copy));
    EXPECT_EQ(f.pool.FreeCount(), 1u);

    GameObject& again = f.pool.Spawn(f.box);
    EXPECT_EQ(&again, &copy);
    EXPECT_TRUE(again.ActiveInHierarchy());
    EXPECT_EQ(again.Parent(), &f.poolObject);
    EXPECT_EQ(again.LocalScale(), (Vec3{0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(again.GetComponent<SpriteRenderer>()->tint, (Color{255, 255, 255, 127}));
    // The position is reset on spawn although scale and tint are kept: without a given position
    // the copy goes to the pool's own world position.
    EXPECT_EQ(again.WorldPosition(), (Vec3{10.0f, 20.0f, 0.0f}));
    EXPECT_EQ(f.pool.FreeCount(), 0u);
}

TEST(ObjectPool, DespawnAllReturnsEveryCopy) {
    PoolFixture f;
    std::vector<GameObject*> copies;
    for (int i = 0; i < 4; ++i)
        copies.push_back(&f.pool.Spawn(f.box));
    f.pool.DespawnAll();
    for (const GameObject* copy : copies)
        EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(f.pool.SpawnedCount(), 0u);
    EXPECT_EQ(f.pool.FreeCount(), 4u);

    // Comparing sets checks that the four old copies come back, none twice, without fixing the
    // order of reuse.
    std::set<GameObject*> reused;
    for (int i = 0; i < 4; ++i)
        reused.insert(&f.pool.Spawn(f.box));
    EXPECT_EQ(reused, std::set<GameObject*>(copies.begin(), copies.end()));
}

// Whatever is despawned, the pool hands out distinct copies afterwards and leaves other
// objects as they were.
TEST(ObjectPool, DespawningWhatThePoolDoesNotHoldAsSpawnedChangesNothing) {
    PoolFixture f;
    GameObject& otherPoolObject = PoolFixture::MakePoolObject(f.scene, "other pool");
    ObjectPool& otherPool = otherPoolObject.AddComponent<ObjectPool>();
    GameObject& spawned = f.pool.Spawn(f.box);
    GameObject& returned = f.pool.Spawn(f.box);
    f.pool.Despawn(returned);
    GameObject& ofOtherPool = otherPool.Spawn(f.box);
    GameObject& plain = f.scene.CreateObject("plain");

    f.pool.Despawn(returned);  // a second time
    f.pool.Despawn(ofOtherPool);
    f.pool.Despawn(plain);
    f.pool.Despawn(f.poolObject);

    EXPECT_EQ(f.pool.SpawnedCount(), 1u);
    EXPECT_EQ(f.pool.FreeCount(), 1u);
    EXPECT_TRUE(ofOtherPool.ActiveSelf());
    EXPECT_TRUE(otherPool.IsSpawned(ofOtherPool));
    EXPECT_TRUE(plain.ActiveSelf());
    EXPECT_TRUE(f.poolObject.ActiveSelf());
    GameObject& first = f.pool.Spawn(f.box);
    GameObject& second = f.pool.Spawn(f.box);
    // Just one copy is free, so the first spawn must reuse it and the second must make a new one.
    // Had the repeated Despawn listed it twice, both spawns would return the same object.
    EXPECT_EQ(&first, &returned);
    EXPECT_NE(&second, &returned);
    EXPECT_NE(&second, &spawned);
}

TEST(ObjectPool, ACopyDestroyedBySomeoneElseIsNeverReused) {
    PoolFixture f;
    GameObject& destroyedWhileOut = f.pool.Spawn(f.box);
    GameObject& destroyedWhileFree = f.pool.Spawn(f.box);
    GameObject& kept = f.pool.Spawn(f.box);
    f.pool.Despawn(destroyedWhileFree);
    // These references are taken while the objects live; after the step below frees them, the
    // plain C++ references must not be used.
    const Ref<GameObject> goneOut = destroyedWhileOut.Self();
    const Ref<GameObject> goneFree = destroyedWhileFree.Self();
    destroyedWhileOut.Destroy();
    destroyedWhileFree.Destroy();
    f.scene.Step();  // frees them
    EXPECT_EQ(f.pool.FreeCount(), 0u);

    // Only kept is still alive to be returned, so the free count becomes 1, not 3.
    f.pool.DespawnAll();
    EXPECT_EQ(f.pool.FreeCount(), 1u);
    GameObject& first = f.pool.Spawn(f.box);
    GameObject& second = f.pool.Spawn(f.box);
    EXPECT_EQ(&first, &kept);
    // Checked through Ref since a new copy may get the address of a freed one, which would make a
    // pointer comparison meaningless.
    EXPECT_FALSE(goneOut);
    EXPECT_FALSE(goneFree);
    EXPECT_NE(&second, &kept);
    EXPECT_TRUE(second.ActiveInHierarchy());
    EXPECT_EQ(f.pool.SpawnedCount(), 2u);
}

}  // namespace
