#include "scene/game_scene.hpp"

#include <cmath>

#include "challenge/challenge_screen.hpp"
#include "engine/audio/sound.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "playfield/control_game.hpp"
#include "replay/game_recorder.hpp"
#include "scene/ads_objects.hpp"
#include "scene/controls.hpp"
#include "scene/prefabs.hpp"
#include "scene/screen_layers.hpp"
#include "scene/settings_apply.hpp"
#include "scene/store_objects.hpp"
#include "scene/touch_gestures.hpp"
#include "scene/widget_builder.hpp"
#include "screens/control_ui.hpp"
#include "screens/ghost_piece.hpp"
#include "screens/level_card.hpp"
#include "screens/pool_holders.hpp"
#include "screens/saving_notice.hpp"
#include "screens/synth_sounds.hpp"
#include "screens/ui_home.hpp"
#include "screens/ui_ingame.hpp"
#include "screens/ui_records.hpp"
#include "screens/ui_settings.hpp"
#include "store/settings_manager.hpp"

namespace {

// Board boxes leave a thin gap to their neighbours.
constexpr float kBoxSize = BoardLayout::kLengthOfBox * 0.94f;

// The sprite measures 7.2 by 12.8 units, the whole 720 by 1280 canvas at 100 pixels to a unit.
engine::GameObject& AddBackground(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateObject("Background");
    object.AddComponent<engine::SpriteRenderer>([](engine::SpriteRenderer& sprite) {
        sprite.look = "background";
        sprite.size = {7.2f, 12.8f};
        sprite.layer = layers::kBackground;
    });
    return object;
}

// The well the boxes fall into; the board-box pool lives under it.
engine::GameObject& AddPlayField(engine::Scene& scene) {
    // PlayField is the parent of the well, the box pool and the ghost, so hiding this one object
    // hides the board. GameControls::Playing relies on that: it reports false unless the play
    // field is active.
    engine::GameObject& playField = scene.CreateObject("PlayField");
    engine::GameObject& well = scene.CreateObject("Board", &playField);
    const float width = BoardLayout::kLengthOfBox * kBoardWidth;
    const float height = BoardLayout::kLengthOfBox * kBoardHeight;
    // The layout gives the centre of cell (0, 0), while a sprite is placed by its own centre,
    // hence the half-cell correction. Ten cells of 0.5 would make 5 units, and the centre would
    // lie (5 - 0.5) / 2 = 2.25 to the right of the first cell.
    well.SetLocalPosition({BoardLayout::kFirstX + (width - BoardLayout::kLengthOfBox) / 2.0f,
                           BoardLayout::kFirstY + (height - BoardLayout::kLengthOfBox) / 2.0f,
                           0.0f});
    well.AddComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& sprite) {
        sprite.look = "board";
        sprite.size = {width, height};
        sprite.layer = layers::kBoard;
    });
    scene.CreateObject("BoxPool", &playField).AddComponent<BoxPool>();
    scene.CreateObject("Ghost", &playField).AddComponent<GhostPiece>([](GhostPiece& ghost) {
        ghost.boxSize = kBoxSize;
        // One layer under the boxes, so that a landed or falling box is drawn over the ghost where
        // they meet.
        ghost.layer = layers::kBoxes - 1;
    });
    return playField;
}

// The object is returned because the home panel's MUSIC switch needs it as its target.
engine::GameObject& AddMusic(engine::Scene& scene, const engine::AudioClip& clip) {
    engine::GameObject& music = scene.CreateObject("Music");
    music.AddComponent<engine::SoundPlayer>([&](engine::SoundPlayer& player) {
        player.clip = clip;
        player.loop = true;
        player.playOnStart = true;
        player.volume = kMusicVolume;
    });
    return music;
}

// Hands the controller its sounds, timings, levels and the objects it works with. The menu is
// still empty at this point; only a reference to it is stored, and the layers are hung under it
// afterwards.
void AddController(engine::Scene& scene, const GameSceneConfig& config, const GameSounds& sounds,
                   engine::GameObject& camera, engine::GameObject& background,
                   engine::GameObject& menu, engine::GameObject& playField) {
    const ControlGameSettings& timing = config.controlGame;
    scene.CreateObject("GameController").AddComponent<ControlGame>([&](ControlGame& game) {
        // The boxes are drawn 0.47 wide but are spaced by lengthOfBox, 0.5. Changing one without
        // the other alters the gap between neighbours.
        game.box = MakeBoxTemplates(kBoxSize, layers::kBoxes);
        game.win = sounds.win;
        game.lost = sounds.lost;
        game.gameOver = sounds.gameOver;
        game.destroyRow = sounds.destroyRow;
        game.rotate = sounds.rotate;
        game.down = sounds.down;
        game.audio = MakeSoundPrefab();
        game.menu = menu.Self();
        game.background = background.Self();
        game.playField = playField.Self();
        game.camera = camera.GetRef<engine::Camera>();
        game.firstPos = {BoardLayout::kFirstX, BoardLayout::kFirstY};
        game.lengthOfBox = BoardLayout::kLengthOfBox;
        game.timeToMoveDownLow = timing.timeToMoveDownLow;
        game.timeToMoveDownHigh = timing.timeToMoveDownHigh;
        game.timeToHorizontal = timing.timeToHorizontal;
        game.countTime = timing.countTime;
        game.timeToDestroyRow = timing.timeToDestroyRow;
        game.levels = config.levels;
    });
}

// The player's settings: read from the store first, handed to the scene on the first frame.
void AddSettings(engine::Scene& scene, const GameSceneConfig& config) {
    SettingDefaults defaults;
    // The timing is in seconds and the setting in whole milliseconds, so 0.15 becomes 150.
    // Rounding matters because a float product can fall just under the whole number, and a plain
    // cast would then lose a millisecond.
    defaults.repeatMs =
        static_cast<int32_t>(std::lround(config.controlGame.timeToHorizontal * 1000.0f));
    defaults.touchScreen = scene.GetPlatform().HasTouchScreen();
    scene.CreateObject("SettingsManager")
        .AddComponent<SettingsManager>([&scene, defaults](SettingsManager& settings) {
            settings.defaults = defaults;
            // This function is kept and called after AddSettings has returned, so the defaults are
            // captured by value. The scene is captured by reference and must outlive the settings
            // manager.
            settings.apply = [&scene, defaults](const PlayerSettings& chosen) {
                ApplySettings(scene, chosen, defaults);
            };
        });
}

// The screens over everything else, with their components.
void AddOverlays(engine::Scene& scene, WidgetBuilder& ui, engine::GameObject& menu,
                 const GameSceneConfig& config) {
    BuildSettingsScreen(ui, menu, scene.CreateObject("UISettings").AddComponent<UISettings>());
    BuildRecordsScreen(ui, menu, scene.CreateObject("UIRecords").AddComponent<UIRecords>());
    LevelCard& card = scene.CreateObject("LevelCard").AddComponent<LevelCard>();
    card.skippedNote = SkippedLevelsNote(config.skippedLevels);
    BuildLevelCard(ui, menu, card);
    BuildChallengeCard(ui, menu, *scene.Get<UIHome>().Home,
                       scene.CreateObject("ChallengeScreen").AddComponent<ChallengeScreen>());
}

// The notice follows the store from a scene object of its own, active on every screen.
void AddSavingNotice(engine::Scene& scene) {
    auto text = [&scene](const char* name) {
        engine::GameObject* object = scene.Find(name);
        return object != nullptr ? object->GetRef<engine::UIText>() : engine::Ref<engine::UIText>();
    };
    scene.CreateObject("StoreWatch").AddComponent<SavingNotice>([&](SavingNotice& notice) {
        notice.home = text("SavingNotice");
        notice.bar = text("SavingNoticeBar");
    });
}

}  // namespace

void BuildGameScene(engine::Scene& scene, const GameSceneConfig& config) {
    const GameSounds sounds = MakeGameSounds();
    engine::GameObject& camera = scene.CreateObject("Main Camera");
    camera.AddComponent<engine::Camera>();
    engine::GameObject& background = AddBackground(scene);
    engine::GameObject& playField = AddPlayField(scene);
    engine::GameObject& effects = scene.CreateObject("SoundEffects");
    scene.CreateObject("SoundPool", &effects).AddComponent<SoundPool>();
    scene.CreateObject("EffectPool").AddComponent<EffectPool>();
    engine::GameObject& music = AddMusic(scene, sounds.music);
    AddSettings(scene, config);
    AddStores(scene);

    engine::GameObject& menu = scene.CreateObject("Menu");
    AddController(scene, config, sounds, camera, background, menu, playField);
    auto& display = scene.CreateObject("UIIngame").AddComponent<UIIngame>();
    auto& home = scene.CreateObject("UIHome").AddComponent<UIHome>();
    auto& layersSwitch = scene.CreateObject("ControlUI").AddComponent<ControlUI>();
    engine::GameObject& focusRing = scene.CreateObject("FocusRing");
    focusRing.AddComponent<engine::UIImage>([](engine::UIImage& ring) {
        ring.look = "frame";
        ring.color = palette::kAccent;
        ring.layer = layers::kFocusRing;
    });
    focusRing.SetActive(false);
    scene.CreateObject("GameControls").AddComponent<GameControls>([&](GameControls& controls) {
        controls.camera = camera.GetRef<engine::Camera>();
        controls.focusRing = focusRing.Self();
    });
    scene.CreateObject("GameRecorder").AddComponent<GameRecorder>();
    scene.CreateObject("TouchGestures").AddComponent<TouchGestures>();

    WidgetBuilder ui(scene);
    engine::GameObject& homeLayer =
        BuildHomeLayer(ui, menu, home, static_cast<int>(config.levels.size()), music, effects);
    engine::GameObject& ingameLayer = BuildIngameLayer(ui, menu, display);
    layersSwitch.HomeMenu = homeLayer.Self();
    layersSwitch.IngameMenu = ingameLayer.Self();
    AddSavingNotice(scene);
    AddOverlays(scene, ui, menu, config);
    AddAds(scene, config.ads, config.scriptedAds);
}
