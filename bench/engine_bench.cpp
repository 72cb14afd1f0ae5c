// The engine's per-frame costs: a frame with many routines waiting and none due, a frame in
// which they all resume, and a pool spawn and despawn with the pool partly out.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/pool/object_pool.hpp"
#include "engine/prefs/memory_store.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace {

class Host : public engine::Component {};

engine::Services BenchServices() {
    engine::Services services;
    services.store = std::make_unique<engine::MemoryStore>();
    return services;
}

engine::Routine WaitsLong() {
    for (;;)
        co_await engine::WaitGameSeconds(1e9);
}

engine::Routine ResumesEveryFrame() {
    for (;;)
        co_await engine::NextFrame();
}

void RunFrames(benchmark::State& state, engine::Routine (*make)()) {
    engine::Scene scene(BenchServices());
    Host& host = scene.CreateObject("host").AddComponent<Host>();
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        host.StartRoutine(make());
    scene.Step();
    for (auto _ : state)
        scene.Step();
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    RunFrames(state, WaitsLong);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000);

void BM_FrameResumingRoutines(benchmark::State& state) {
    RunFrames(state, ResumesEveryFrame);
}
BENCHMARK(BM_FrameResumingRoutines)->Arg(1000);

// The argument is how many copies are already out: 209 fills an 11 x 19 board.
void BM_PoolSpawnDespawn(benchmark::State& state) {
    engine::Scene scene(BenchServices());
    engine::ObjectPool& pool = scene.CreateObject("pool").AddComponent<engine::ObjectPool>();
    const engine::Prefab box = engine::MakePrefab(
        "box", [](engine::GameObject& object) { object.AddComponent<engine::SpriteRenderer>(); });
    for (int64_t i = 0; i < state.range(0); ++i)
        pool.Spawn(box, {1.0f, 2.0f, 0.0f});
    pool.Despawn(pool.Spawn(box));  // one free copy, so the loop reuses rather than creates
    for (auto _ : state) {
        engine::GameObject& copy = pool.Spawn(box, {3.0f, 4.0f, 0.0f});
        pool.Despawn(copy);
    }
}
BENCHMARK(BM_PoolSpawnDespawn)->Arg(0)->Arg(209);

}  // namespace
