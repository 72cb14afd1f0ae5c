#include <string>

#include "ads/manager_ads.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/scroll_list.hpp"
#include "scene/screen_layers.hpp"
#include "screens/level_change.hpp"
#include "screens/sound_objects.hpp"
#include "screens/ui_home.hpp"
#include "screens/ui_records.hpp"
#include "screens/ui_settings.hpp"

namespace {

// Five columns by six rows keep 30 cells in view. Cells are 108 pixels wide on a pitch of 124,
// which leaves 16 between neighbours.
constexpr int kListColumns = 5;
constexpr int kListRows = 6;
constexpr float kCellPitch = 124.0f;
constexpr float kListTop = 250.0f;

// What a mode button does: the scene's home screen changes the mode.
std::function<void()> Mode(engine::Scene& scene, int32_t mode) {
    return [&scene, mode] { scene.Get<UIHome>().ChangeMode(mode); };
}

// A round switch with a caption below; the ControlAudio on it flips `target`.
void AddSwitch(WidgetBuilder& ui, engine::GameObject& panel, const std::string& name, float x,
               const std::string& caption, const std::string& lookPrefix, bool isMusic,
               engine::GameObject& target) {
    // The switch is its icon: ControlAudio sets the look to the on or off image.
    engine::UIButton& button =
        ui.Button(&panel, name, x, 1010.0f, 104.0f, 104.0f, "", palette::kText, nullptr);
    ui.Text(&panel, name + "Caption", x, 1082.0f, caption, 22.0f, palette::kMuted);
    // The look names are put together from the prefix, so "music" needs the images "music-on" and
    // "music-off".
    auto& control = button.Object().AddComponent<ControlAudio>([&](ControlAudio& audio) {
        audio.On = lookPrefix + "-on";
        audio.Off = lookPrefix + "-off";
        audio.isMusic = isMusic;
        audio.Audio = target.Self();
    });
    // Set only now because the handler needs the ControlAudio, which in turn needs the button's
    // object. The captured reference stays valid as long as the button does, since both are
    // components of the same object.
    button.onClick = [&control] { control.TurnOnOff(); };
}

void AddStoreButton(WidgetBuilder& ui, engine::GameObject& panel, const std::string& name, float x,
                    const std::string& label, void (ManagerAds::*action)()) {
    engine::Scene& scene = ui.GetScene();
    ui.Button(&panel, name, x, 1010.0f, 104.0f, 104.0f, label, palette::kButtonAlt,
              [&scene, action] {
                  if (auto* ads = scene.Find<ManagerAds>()) (ads->*action)();
              });
}

// An endless mode's button: its name, and under it the caption of its best and of a game
// waiting to be resumed.
engine::UIText& ModeButton(WidgetBuilder& ui, engine::GameObject& panel, const std::string& name,
                           float y, const std::string& label, engine::Color color, int32_t mode) {
    engine::UIButton& button =
        ui.Button(&panel, name, 360.0f, y, 440.0f, 112.0f, "", color, Mode(ui.GetScene(), mode));
    ui.Text(&button.Object(), name + "Label", 360.0f, y - 14.0f, label, 40.0f, palette::kText,
            layers::kHud + 5);
    return ui.Text(&button.Object(), name + "Caption", 360.0f, y + 32.0f, "", 20.0f, palette::kText,
                   layers::kHud + 5);
}

engine::GameObject& BuildHomePanel(WidgetBuilder& ui, engine::GameObject& layer, UIHome& home,
                                   engine::GameObject& music, engine::GameObject& effects) {
    engine::Scene& scene = ui.GetScene();
    engine::GameObject& panel = ui.Group("HomePanel", &layer);
    panel.AddComponent<engine::Animator>();
    ui.IconButton(&panel, "SettingsButton", 650.0f, 80.0f, 96.0f, "gear",
                  [&scene] { scene.Get<UISettings>().Open(); });
    ui.IconButton(&panel, "RecordsButton", 70.0f, 80.0f, 96.0f, "trophy",
                  [&scene] { scene.Get<UIRecords>().Open(); });
    ui.Text(&panel, "Title", 360.0f, 250.0f, "BOXFALL", 104.0f, palette::kAccent);
    ui.Text(&panel, "Subtitle", 360.0f, 338.0f, "stack, clear, survive", 30.0f, palette::kMuted);
    ui.Button(&panel, "LevelsButton", 360.0f, 520.0f, 440.0f, 112.0f, "LEVELS", palette::kGood,
              Mode(scene, 0))
        .preferredFocus = true;
    home.hardModeCaption = engine::RefTo(
        ModeButton(ui, panel, "HardModeButton", 660.0f, "HARD MODE", palette::kDanger, 1));
    home.classicCaption = engine::RefTo(
        ModeButton(ui, panel, "ClassicButton", 800.0f, "CLASSIC", palette::kButton, 2));
    // The computer plays a game of its own; the front that can run it shows the button.
    ui.Button(&panel, "DemoButton", 360.0f, 1170.0f, 240.0f, 64.0f, "DEMO", palette::kButtonAlt,
              nullptr)
        .Object()
        .SetActive(false);
    AddSwitch(ui, panel, "MusicButton", 120.0f, "MUSIC", "music", true, music);
    AddSwitch(ui, panel, "SoundButton", 240.0f, "SOUND", "sound", false, effects);
    AddStoreButton(ui, panel, "RateButton", 360.0f, "RATE", &ManagerAds::RateApp);
    AddStoreButton(ui, panel, "MoreButton", 480.0f, "MORE", &ManagerAds::MoreGame);
    AddStoreButton(ui, panel, "ShareButton", 600.0f, "SHARE", &ManagerAds::ShareApp);
    // Shown by the SavingNotice while the store cannot save: the player learns it before playing.
    ui.Text(&panel, "SavingNotice", 360.0f, 402.0f, "", 22.0f, palette::kAccent)
        .Object()
        .SetActive(false);
    return panel;
}

// One cell of the level list: number, lock and newest-level mark, a button to start it.
engine::Prefab MakeLevelCell() {
    // The function gets nothing but the new cell, so it makes its own WidgetBuilder from the
    // cell's scene. Capturing the caller's builder would leave a dangling reference if a cell were
    // made after BuildGameScene had returned.
    return engine::MakePrefab("LevelCell", [](engine::GameObject& cell) {
        engine::Scene& scene = cell.GetScene();
        WidgetBuilder local(scene);
        cell.AddComponent<engine::UIImage>([](engine::UIImage& face) {
            face.look = "button";
            face.size = PxSize(108.0f, 108.0f);
            face.color = palette::kButton;
        });
        // The widgets are created without a parent at pixel (360, 640), the canvas centre, and
        // only then moved under the cell. Their final place is therefore the local offset in world
        // units: 0.38 is 38 pixels from the cell's centre.
        auto attach = [&](engine::Component& widget, engine::Vec3 offset) {
            widget.Object().SetParent(&cell);
            widget.Object().SetLocalPosition(offset);
        };
        engine::UIText& number = local.Text(nullptr, "Number", 360.0f, 640.0f, "1", 44.0f);
        attach(number, {0.0f, 0.1f, 0.0f});
        engine::UIImage& lock = local.Image(nullptr, "Lock", 360.0f, 640.0f, 34.0f, 34.0f, "lock",
                                            palette::kText, layers::kHudText + 2);
        attach(lock, {0.0f, -0.3f, 0.0f});
        engine::UIImage& mark = local.Image(nullptr, "Newest", 360.0f, 640.0f, 36.0f, 36.0f,
                                            "newest", palette::kAccent, layers::kHudText + 4);
        attach(mark, {0.38f, 0.38f, 0.0f});
        // The check mark takes the same spot as the lock, below the number. LevelChange gets
        // references to both, so it can choose which one shows.
        engine::UIImage& done = local.Image(nullptr, "Done", 360.0f, 640.0f, 34.0f, 34.0f, "check",
                                            palette::kGood, layers::kHudText + 2);
        attach(done, {0.0f, -0.3f, 0.0f});
        auto& change = cell.AddComponent<LevelChange>([&](LevelChange& c) {
            c.levelText = engine::RefTo(number);
            c.theLock = engine::RefTo(lock);
            c.curLevel = engine::RefTo(mark);
            c.theDone = engine::RefTo(done);
        });
        // Tap is reached through a reference to the LevelChange on the same cell, so the handler
        // needs no index of its own: the component knows which level the cell currently shows.
        cell.AddComponent<engine::UIButton>([&change](engine::UIButton& button) {
            button.size = PxSize(108.0f, 108.0f);
            button.preferredFocus = true;
            button.onClick = [&change] { change.Tap(); };
        });
    });
}

engine::GameObject& BuildLevelSelect(WidgetBuilder& ui, engine::GameObject& layer, UIHome& home,
                                     int levelCount) {
    engine::GameObject& panel = ui.Group("LevelSelect", &layer);
    ui.Text(&panel, "LevelsTitle", 400.0f, 110.0f, "LEVELS", 64.0f, palette::kAccent);
    ui.Button(&panel, "BackButton", 86.0f, 110.0f, 132.0f, 80.0f, "BACK", palette::kButtonAlt,
              [&scene = ui.GetScene()] { scene.Get<UIHome>().BackToChangeMode(); });
    engine::GameObject& content = ui.Group("Content", &panel);
    content.SetWorldPosition(Px(360.0f, kListTop));
    content.AddComponent<AddLevelView>();
    auto& list = content.AddComponent<engine::ScrollList>([&](engine::ScrollList& l) {
        l.cellTemplate = MakeLevelCell();
        l.entryCount = levelCount;
        l.columns = kListColumns;
        l.visibleRows = kListRows;
        l.cellSpacing = PxSize(kCellPitch, kCellPitch);
        l.fill = [](engine::GameObject& cell, int index) {
            if (auto* change = cell.GetComponent<LevelChange>()) change->ScrollCellIndex(index);
        };
    });
    const float arrowsY = kListTop + kCellPitch * kListRows + 20.0f;
    ui.Button(&panel, "ScrollUpButton", 250.0f, arrowsY, 180.0f, 84.0f, "UP", palette::kButtonAlt,
              [&list] { list.ScrollBy(-kListRows + 1); });
    ui.Button(&panel, "ScrollDownButton", 470.0f, arrowsY, 180.0f, 84.0f, "DOWN",
              palette::kButtonAlt, [&list] { list.ScrollBy(kListRows - 1); });
    engine::UIText& hint =
        ui.Text(&panel, "LockedHint", 360.0f, arrowsY + 100.0f, "", 28.0f, palette::kAccent);
    hint.Object().SetActive(false);
    home.lockedHint = engine::RefTo(hint);
    home.ChangeLevel = panel.Self();
    home.Content = content.Self();
    return panel;
}

}  // namespace

engine::GameObject& BuildHomeLayer(WidgetBuilder& ui, engine::GameObject& menuRoot, UIHome& home,
                                   int levelCount, engine::GameObject& music,
                                   engine::GameObject& soundEffects) {
    engine::GameObject& layer = ui.Group("HomeMenu", &menuRoot);
    // The front panel is returned and stored here, while BuildLevelSelect stores its own panel in
    // ChangeLevel. Both hang under one layer, so ControlUI can hide the home screens together.
    home.Home = BuildHomePanel(ui, layer, home, music, soundEffects).Self();
    BuildLevelSelect(ui, layer, home, levelCount);
    return layer;
}
