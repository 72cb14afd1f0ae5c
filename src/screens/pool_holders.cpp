/*
 * Previews, sounds and effects reach their pools through these static references, which stay empty
 * until the matching holder's OnCreate runs; a second holder of the same class would replace the
 * reference, so the last one created wins.
 */
#include "screens/pool_holders.hpp"

#include "engine/scene/game_object.hpp"

engine::Ref<engine::ObjectPool> BoxPool::Pool;
engine::Ref<engine::ObjectPool> HoldPool::pool;
engine::Ref<engine::ObjectPool> NextPool::pool;
engine::Ref<engine::ObjectPool> SoundPool::Pool;
engine::Ref<engine::ObjectPool> EffectPool::pool;

namespace {
engine::Ref<engine::ObjectPool> AddPool(engine::GameObject& holder) {
    return engine::RefTo(holder.AddComponent<engine::ObjectPool>());
}
}  // namespace

void BoxPool::OnCreate() {
    Pool = AddPool(Object());
}
void HoldPool::OnCreate() {
    pool = AddPool(Object());
}
void NextPool::OnCreate() {
    pool = AddPool(Object());
}
void SoundPool::OnCreate() {
    Pool = AddPool(Object());
}
void EffectPool::OnCreate() {
    pool = AddPool(Object());
}
