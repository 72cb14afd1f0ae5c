#include "scene/game_scene.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "playfield/control_game.hpp"
#include "scene/prefabs.hpp"
#include "scene/store_objects.hpp"
#include "screens/pool_holders.hpp"
#include "screens/ui_ingame.hpp"

namespace {

engine::GameObject& AddCamera(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateObject("Main Camera");
    object.AddComponent<engine::Camera>();
    return object;
}

engine::GameObject& AddBackground(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateObject("Background");
    object.AddComponent<engine::SpriteRenderer>([](engine::SpriteRenderer& sprite) {
        sprite.look = "background";
        sprite.size = {7.2f, 12.8f};
        sprite.layer = -100;
    });
    return object;
}

}  // namespace

void BuildGameScene(engine::Scene& scene, const GameSceneConfig& config) {
    engine::GameObject& cameraObject = AddCamera(scene);
    engine::GameObject& background = AddBackground(scene);
    engine::GameObject& menu = scene.CreateObject("Menu");
    engine::GameObject& playField = scene.CreateObject("PlayField");
    scene.CreateObject("BoxPool", &playField).AddComponent<BoxPool>();
    engine::GameObject& sounds = scene.CreateObject("Sounds");
    scene.CreateObject("SoundPool", &sounds).AddComponent<SoundPool>();
    scene.CreateObject("EffectPool").AddComponent<EffectPool>();
    AddStores(scene);

    const ControlGameSettings& timing = config.controlGame;
    scene.CreateObject("GameController").AddComponent<ControlGame>([&](ControlGame& game) {
        game.box = MakeBoxTemplates(BoardLayout::kLengthOfBox);
        game.audio = MakeSoundPrefab();
        game.menu = menu.Self();
        game.background = background.Self();
        game.playField = playField.Self();
        game.camera = cameraObject.GetRef<engine::Camera>();
        game.firstPos = {BoardLayout::kFirstX, BoardLayout::kFirstY};
        game.lengthOfBox = BoardLayout::kLengthOfBox;
        game.timeToMoveDownLow = timing.timeToMoveDownLow;
        game.timeToMoveDownHigh = timing.timeToMoveDownHigh;
        game.timeToHorizontal = timing.timeToHorizontal;
        game.countTime = timing.countTime;
        game.timeToDestroyRow = timing.timeToDestroyRow;
        game.levels = config.levels;
    });

    engine::GameObject& ingame = scene.CreateObject("IngameMenu");
    ingame.AddComponent<UIIngame>();
}
