#include "scene/state_dump.hpp"

#include <string>

#include "ads/manager_ads.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "screens/control_ui.hpp"
#include "screens/level_change.hpp"
#include "screens/saving_notice.hpp"
#include "screens/ui_home.hpp"
#include "screens/ui_ingame.hpp"

namespace {

using nlohmann::json;

// An empty reference counts as hidden. An object switched on under a hidden parent is hidden as
// well.
bool Visible(const engine::Ref<engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

// Null marks a missing widget, which keeps it distinct from one that shows an empty text.
json Text(const engine::Ref<engine::UIText>& widget) {
    return widget ? json(widget->text) : json(nullptr);
}

// One string per row, with the highest y first, so the list reads from top to bottom. An empty
// cell is '.', and a filled one is its colour as a digit: colour 3 gives '3'. Matrix is indexed by
// column first, then row.
json Board(const ControlGame& game) {
    json rows = json::array();
    for (int y = kBoardHeight - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < kBoardWidth; ++x) {
            const BoxRef& cell = game.Matrix[static_cast<size_t>(x)][static_cast<size_t>(y)];
            row += cell ? static_cast<char>('0' + static_cast<int>(cell->color)) : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

json Menus(const engine::Scene& scene) {
    const UIIngame& ui = scene.Get<UIIngame>();
    const UIHome& home = scene.Get<UIHome>();
    const ControlUI* layers = scene.Find<ControlUI>();
    return {{"home", Visible(home.Home)},
            {"levelSelect", Visible(home.ChangeLevel)},
            {"ingame", layers != nullptr && Visible(layers->IngameMenu)},
            {"pause", Visible(ui.pauseMenu)},
            {"lost", Visible(ui.lostMenu)},
            {"win", Visible(ui.winMenu)},
            {"gameOver", Visible(ui.gameOverMenu)}};
}

json Texts(const UIIngame& ui) {
    return {{"score", Text(ui.scoreText)},      {"best", Text(ui.bestText)},
            {"level", Text(ui.levelText)},      {"speed", Text(ui.speed)},
            {"count", Text(ui.countTime)},      {"mission1", Text(ui.mission1Text)},
            {"mission2", Text(ui.mission2Text)}};
}

// The "Progress is not saved" notice while it shows, else "".
std::string Notice(const engine::Scene& scene) {
    const SavingNotice* notice = scene.Find<SavingNotice>();
    return notice != nullptr ? notice->Shown() : std::string();
}

}  // namespace

json DumpState(const engine::Scene& scene) {
    if (scene.Find<ControlGame>() == nullptr || scene.Find<UIIngame>() == nullptr ||
        scene.Find<UIHome>() == nullptr) {
        return {{"frame", scene.GetClock().FrameCount()}, {"error", "the game scene is not built"}};
    }
    const ControlGame& game = scene.Get<ControlGame>();
    const ManagerAds* ads = scene.Find<ManagerAds>();
    json current = json::array();
    for (const BoxRef& box : game.currentBox) {
        if (box) current.push_back({box->location.x, box->location.y});
    }
    json opened = json::array();
    if (const auto* recorder =
            dynamic_cast<const engine::RecordingPlatform*>(&scene.GetPlatform())) {
        for (const std::string& address : recorder->Opened())
            opened.push_back(address);
    }
    json state = {{"frame", scene.GetClock().FrameCount()},
                  {"timeScale", scene.TimeScale()},
                  {"gameMode", static_cast<int>(game.gameMode)},
                  {"levelIndex", game.levelIndex},
                  {"score", game.score},
                  {"best", game.best},
                  {"board", Board(game)},
                  {"current", current},
                  {"pivot", {game.rotatePivot.x, game.rotatePivot.y}},
                  {"currentType", static_cast<int>(game.currentType)},
                  {"currentColor", game.currentColor},
                  {"nextType", static_cast<int>(game.nextType)},
                  {"nextColor", game.nextColor},
                  {"holdType", game.holdType},
                  {"holdColor", game.holdColor},
                  {"mission1", {static_cast<int>(game.Mission1Type()), game.mission1Value}},
                  {"mission2", {static_cast<int>(game.Mission2Type()), game.mission2Value}},
                  {"countLine", game.CountLine()},
                  {"timeToMoveDown", game.timeToMoveDown},
                  {"countTime", game.countTime},
                  {"unlocked", UnlockedLevelCount(scene)},
                  {"menus", Menus(scene)},
                  {"texts", Texts(scene.Get<UIIngame>())},
                  {"opened", opened},
                  {"adShowing", ads != nullptr && ads->IsShowingAd()}};
    // Only while it shows: a game that saves dumps as it always did.
    if (const std::string notice = Notice(scene); !notice.empty()) state["savingNotice"] = notice;
    return state;
}
