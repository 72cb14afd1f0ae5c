#include <initializer_list>
#include <string>

#include "engine/scene/scene.hpp"
#include "engine/ui/input.hpp"
#include "playfield/control_game.hpp"
#include "scene/controls.hpp"
#include "scene/prefabs.hpp"
#include "scene/screen_layers.hpp"
#include "screens/level_card.hpp"
#include "screens/pool_holders.hpp"
#include "screens/ui_ingame.hpp"
#include "screens/ui_settings.hpp"

namespace {

// The right-hand column beside the board, and the preview frames in it.
constexpr float kColumnX = 641.0f;
// Centred on 641, the column runs from pixel 579 to 703, which leaves 17 to the right edge of the
// 720-pixel canvas.
constexpr float kColumnWidth = 124.0f;
constexpr float kNextY = 196.0f;
constexpr float kHoldY = 370.0f;
// Preview cells are 47 x lengthOfBox apart in a frame's own units; this scale makes a cell
// 28 canvas pixels wide.
constexpr float kPreviewScale = 0.28f / (47.0f * 0.5f);
// In the frame's own units, where cells lie 23.5 apart. After scaling, a box is about 26 pixels
// wide in a cell of 28, nearly the same proportion as on the board.
constexpr float kPreviewBox = 22.0f;

// A button's action: a flow command of the scene's game.
std::function<void()> Command(engine::Scene& scene, void (ControlGame::*operation)()) {
    return [&scene, operation] { (scene.Get<ControlGame>().*operation)(); };
}

// A number in the column is drawn smaller rather than past the column's edge.
engine::UIText& ColumnNumber(WidgetBuilder& ui, engine::GameObject& group, const std::string& name,
                             float y, float fontSize) {
    engine::UIText& text = ui.Text(&group, name, kColumnX, y, "0", fontSize, palette::kText);
    // The limit is in world units, so the 124 pixels are converted to 1.24 first. The height
    // passed is irrelevant, as only x is read.
    text.maxWidth = PxSize(kColumnWidth, 0.0f).x;
    return text;
}

// Puts the caption at `y` and its number 36 pixels lower, and returns only the number since the
// caption does not change. SCORE at 470 has its value at 506, clear of BEST at 560.
engine::UIText& Readout(WidgetBuilder& ui, engine::GameObject& group, const std::string& name,
                        const std::string& label, float y) {
    ui.Text(&group, name + "Label", kColumnX, y, label, 24.0f, palette::kMuted);
    return ColumnNumber(ui, group, name, y + 36.0f, 40.0f);
}

// The frame reaches 62 pixels above and below `y`, so the label at -84 sits 22 above its edge.
// NEXT at 196 covers 134 to 258, and HOLD's label follows at 286.
void AddPreviewFrame(WidgetBuilder& ui, engine::GameObject& hud, engine::Scene& scene,
                     const std::string& label, float y, bool isNext) {
    ui.Text(&hud, label + "Label", kColumnX, y - 84.0f, label, 24.0f, palette::kMuted);
    ui.Image(&hud, label + "Frame", kColumnX, y, kColumnWidth, kColumnWidth, "frame",
             palette::kPanel);
    // The pieces hang under this scaled holder and not under the frame's image, so their boxes can
    // be placed in the frame's own units while the image keeps its pixel size.
    engine::GameObject& holder = scene.CreateObject(label + "Pool", &hud);
    holder.SetWorldPosition(Px(kColumnX, y));
    holder.SetLocalScale({kPreviewScale, kPreviewScale, 1.0f});
    // The two pools are different component types, which is why a flag chooses here although the
    // rest of the frame is the same.
    if (isNext) {
        holder.AddComponent<NextPool>();
    } else {
        holder.AddComponent<HoldPool>();
    }
}

// Mission icons indexed by MissonType value: a label for the counting kinds, a box for the
// colour kinds.
std::vector<engine::Ref<engine::GameObject>> MissionIcons(WidgetBuilder& ui,
                                                          engine::GameObject& group,
                                                          const std::string& name, float y) {
    // Twenty slots let a kind from 1 to 19 serve directly as the index. Slot 0 and the numbers
    // IsMissonType rejects keep an empty reference, so a user of the list must check before using
    // one.
    std::vector<engine::Ref<engine::GameObject>> icons(20);
    const char* labels[] = {"", "PTS", "ROWS", "x2", "x3", "x4"};
    for (int kind = 1; kind <= 19; ++kind) {
        if (!IsMissonType(kind)) continue;
        // Every icon of one mission is created at the same place, so they overlap unless all but
        // the current one are hidden.
        engine::UIImage& icon = ui.Image(&group, name + std::to_string(kind), kColumnX, y, 56.0f,
                                         56.0f, kind <= 5 ? "panel" : "box", palette::kButtonAlt);
        if (kind <= 5) {
            ui.Text(&icon.Object(), name + "Text" + std::to_string(kind), kColumnX, y, labels[kind],
                    22.0f, palette::kAccent);
        } else {
            // Shifts the kind to a variant counted from zero: 10 gives 0 and 12 would give 2.
            icon.variant = kind - 10;
        }
        icons[static_cast<size_t>(kind)] = icon.Object().Self();
    }
    return icons;
}

void AddHud(WidgetBuilder& ui, engine::GameObject& layer, UIIngame& display) {
    engine::Scene& scene = layer.GetScene();
    engine::GameObject& hud = ui.Group("Hud", &layer);
    AddPreviewFrame(ui, hud, scene, "NEXT", kNextY, true);
    AddPreviewFrame(ui, hud, scene, "HOLD", kHoldY, false);
    // Pauses only a game in play, as the pause key does.
    ui.Button(&hud, "PauseButton", kColumnX, 50.0f, 124.0f, 68.0f, "II", palette::kButtonAlt,
              [&scene] {
                  if (auto* controls = scene.Find<GameControls>())
                      controls->Give({Command::Pause}, Source::Buttons);
              });

    display.modeText = engine::RefTo(
        ui.Text(&hud, "ModeText", 287.0f, 46.0f, "", 34.0f, palette::kMuted, layers::kHudText));
    // Under the mode's name while the store cannot save (see SavingNotice).
    ui.Text(&hud, "SavingNoticeBar", 287.0f, 76.0f, "", 18.0f, palette::kAccent, layers::kHudText)
        .Object()
        .SetActive(false);
    engine::UIText& resume = ui.Text(&hud, "ResumeCount", 287.0f, 560.0f, "", 220.0f,
                                     palette::kAccent, layers::kMenuText);
    resume.Object().SetActive(false);
    display.resumeCountText = engine::RefTo(resume);

    engine::GameObject& endless = ui.Group("ClassicAndHardModeIngame", &hud);
    display.scoreText = engine::RefTo(Readout(ui, endless, "Score", "SCORE", 470.0f));
    display.bestText = engine::RefTo(Readout(ui, endless, "Best", "BEST", 560.0f));
    engine::GameObject& classic = ui.Group("ClassicIngame", &hud);
    display.speed = engine::RefTo(Readout(ui, classic, "Speed", "SPEED", 650.0f));
    engine::GameObject& level = ui.Group("LevelIngame", &hud);
    display.levelText = engine::RefTo(Readout(ui, level, "Level", "LEVEL", 470.0f));
    ui.Text(&level, "MissionLabel", kColumnX, 570.0f, "GOAL", 24.0f, palette::kMuted);
    display.mission1 = MissionIcons(ui, level, "Mission1Icon", 624.0f);
    display.mission1Text = engine::RefTo(ColumnNumber(ui, level, "Mission1Text", 684.0f, 36.0f));
    display.mission2 = MissionIcons(ui, level, "Mission2Icon", 760.0f);
    display.mission2Text = engine::RefTo(ColumnNumber(ui, level, "Mission2Text", 820.0f, 36.0f));
    display.classicAndHardModeIngame = endless.Self();
    display.classicIngame = classic.Self();
    display.levelIngame = level.Self();
}

// A held on-screen control: press and release go through the same controls as the keys,
// whatever keys the player has bound to them.
void HeldButton(WidgetBuilder& ui, engine::GameObject& bar, const std::string& name, float x,
                const std::string& icon, Control control) {
    engine::UIButton& button =
        ui.Button(&bar, name, x, 1112.0f, 124.0f, 100.0f, "", palette::kButtonAlt, nullptr);
    ui.Image(&button.Object(), name + "Icon", x, 1112.0f, 56.0f, 56.0f, icon, palette::kText,
             layers::kHudText);
    engine::Scene& scene = ui.GetScene();
    button.onPress = [&scene, control] {
        if (auto* controls = scene.Find<GameControls>())
            controls->Give({control, Press::Down}, Source::Buttons);
    };
    button.onRelease = [&scene, control] {
        if (auto* controls = scene.Find<GameControls>())
            controls->Give({control, Press::Up}, Source::Buttons);
    };
}

void AddControls(WidgetBuilder& ui, engine::GameObject& layer) {
    // The five buttons are 142 pixels apart and 124 wide, which leaves 18 between them and 14 at
    // either edge.
    engine::GameObject& bar = ui.Group("Controls", &layer);
    HeldButton(ui, bar, "LeftButton", 76.0f, "icon-left", Control::MoveLeft);
    HeldButton(ui, bar, "RightButton", 218.0f, "icon-right", Control::MoveRight);
    HeldButton(ui, bar, "DownButton", 360.0f, "icon-down", Control::SoftDrop);
    HeldButton(ui, bar, "RotateButton", 502.0f, "icon-rotate", Control::Rotate);
    HeldButton(ui, bar, "HoldButton", 644.0f, "icon-hold", Control::Hold);
}

// One row of a menu: the object's name, its label and colour, and the ControlGame method that a
// click runs through Command.
struct MenuEntry {
    const char* name;
    const char* label;
    engine::Color color;
    void (ControlGame::*operation)();
};

// The menu's buttons stacked from `top`; the first is the keyboard's first choice.
void AddMenuButtons(WidgetBuilder& ui, engine::GameObject& menu, float top,
                    std::initializer_list<MenuEntry> entries) {
    float y = top;
    for (const MenuEntry& entry : entries) {
        engine::UIButton& button =
            ui.Button(&menu, entry.name, 360.0f, y, 440.0f, 96.0f, entry.label, entry.color,
                      Command(ui.GetScene(), entry.operation), layers::kMenu + 2);
        button.preferredFocus = y == top;
        y += 120.0f;
    }
}

void AddMenus(WidgetBuilder& ui, engine::GameObject& layer, UIIngame& display) {
    engine::Scene& scene = ui.GetScene();
    engine::GameObject& pause = ui.Menu(&layer, "PauseMenu", "PAUSED", 640.0f);
    AddMenuButtons(ui, pause, 500.0f,
                   {{"ContinueButton", "CONTINUE", palette::kGood, &ControlGame::Continue},
                    {"RestartButton", "RESTART", palette::kButton, &ControlGame::Restart},
                    {"HomeButton", "HOME", palette::kButtonAlt, &ControlGame::ReturnHome}});
    ui.Button(
        &pause, "PauseSettingsButton", 360.0f, 860.0f, 440.0f, 96.0f, "SETTINGS",
        palette::kButtonAlt, [&scene] { scene.Get<UISettings>().Open(); }, layers::kMenu + 2);

    engine::GameObject& lost = ui.Menu(&layer, "LostMenu", "BOARD FULL", 560.0f);
    ui.Text(&lost, "LostHint", 360.0f, 470.0f, "Watch a video to clear the top rows?", 26.0f,
            palette::kMuted, layers::kMenuText);
    display.countTime = engine::RefTo(ui.Text(&lost, "CountText", 360.0f, 550.0f, "5", 72.0f,
                                              palette::kAccent, layers::kMenuText));
    AddMenuButtons(ui, lost, 660.0f,
                   {{"ReviveButton", "REVIVE", palette::kGood, &ControlGame::Revival},
                    {"GiveUpButton", "NO THANKS", palette::kButtonAlt, &ControlGame::GameOver}});

    engine::GameObject& win = ui.Menu(&layer, "WinMenu", "LEVEL CLEARED", 600.0f);
    display.winSummary = engine::RefTo(
        ui.Text(&win, "WinSummary", 360.0f, 440.0f, "", 28.0f, palette::kText, layers::kMenuText));
    AddMenuButtons(ui, win, 540.0f,
                   {{"NextLevelButton", "NEXT LEVEL", palette::kGood, &ControlGame::NextLevel},
                    {"WinRestartButton", "PLAY AGAIN", palette::kButton, &ControlGame::Restart},
                    {"WinHomeButton", "HOME", palette::kButtonAlt, &ControlGame::ReturnHome}});
    // Before the next level starts, its card names the missions.
    if (auto* next = win.GetScene().Find("NextLevelButton")->GetComponent<engine::UIButton>()) {
        next->onClick = [&scene] {
            const ControlGame& game = scene.Get<ControlGame>();
            const int32_t level = game.levelIndex + 2;
            const auto nextLevel = Command(scene, &ControlGame::NextLevel);
            LevelCard* card = scene.Find<LevelCard>();
            if (card != nullptr && static_cast<size_t>(level) <= game.levels.size()) {
                card->Show(level, nextLevel);
            } else {
                nextLevel();
            }
        };
    }

    engine::GameObject& over = ui.Menu(&layer, "GameOverMenu", "GAME OVER", 400.0f);
    AddMenuButtons(ui, over, 560.0f,
                   {{"OverRestartButton", "PLAY AGAIN", palette::kGood, &ControlGame::Restart},
                    {"OverHomeButton", "HOME", palette::kButtonAlt, &ControlGame::ReturnHome}});

    display.pauseMenu = pause.Self();
    display.lostMenu = lost.Self();
    display.winMenu = win.Self();
    display.gameOverMenu = over.Self();
}

}  // namespace

engine::GameObject& BuildIngameLayer(WidgetBuilder& ui, engine::GameObject& menuRoot,
                                     UIIngame& display) {
    engine::GameObject& layer = ui.Group("IngameMenu", &menuRoot);
    // The preview has its own box templates, as its boxes differ from the board's in size and
    // layer.
    display.box = MakeBoxTemplates(kPreviewBox, layers::kHudText);
    // Works out as -11.75, half a cell below the holder's centre, or 14 pixels once scaled.
    display.firstNextPos = {0.0f, -23.5f * 0.5f};
    AddHud(ui, layer, display);
    AddControls(ui, layer);
    AddMenus(ui, layer, display);
    return layer;
}
