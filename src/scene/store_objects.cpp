/*
 * Gives each store component a scene object of its own, creating the two game managers first, then
 * the level store, then the records.
 */
#include "scene/store_objects.hpp"

#include "store/game_manager.hpp"
#include "store/level_progress.hpp"
#include "store/records.hpp"

void AddStores(engine::Scene& scene) {
    scene.CreateObject("ClassicManager").AddComponent<ClassicManager>();
    scene.CreateObject("HardModeManager").AddComponent<HardModeManager>();
    scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    scene.CreateObject("RecordsManager").AddComponent<RecordsManager>();
}
