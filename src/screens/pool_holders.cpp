#include "screens/pool_holders.hpp"

#include "engine/scene/game_object.hpp"

namespace {
// A second holder of a kind in one scene still gets its pool, but the scene finds the first.
template <class Holder>
engine::Ref<engine::ObjectPool> AddPool(Holder& holder) {
    holder.GetScene().Claim(holder);
    return engine::RefTo(holder.Object().template AddComponent<engine::ObjectPool>());
}
}  // namespace

void BoxPool::OnCreate() {
    Pool = AddPool(*this);
}
void HoldPool::OnCreate() {
    pool = AddPool(*this);
}
void NextPool::OnCreate() {
    pool = AddPool(*this);
}
void SoundPool::OnCreate() {
    Pool = AddPool(*this);
}
void EffectPool::OnCreate() {
    pool = AddPool(*this);
}
