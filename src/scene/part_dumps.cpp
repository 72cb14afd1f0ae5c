#include <string>

#include "challenge/challenge_screen.hpp"

#include "engine/scene/scene.hpp"
#include "playfield/control_game.hpp"
#include "scene/state_dump.hpp"
#include "screens/ghost_piece.hpp"
#include "screens/level_card.hpp"
#include "screens/ui_home.hpp"
#include "screens/ui_ingame.hpp"
#include "screens/ui_records.hpp"
#include "screens/ui_settings.hpp"
#include "store/records.hpp"
#include "store/settings_manager.hpp"

namespace {

using nlohmann::json;

// Gives the text as the player could see it: an unset widget, or one that is inactive itself or
// through a parent, becomes null, which keeps it apart from a visible but empty text.
json Text(const engine::Ref<engine::UIText>& widget) {
    return widget && widget->Object().ActiveInHierarchy() ? json(widget->text) : json(nullptr);
}

json BindingsJson(const Bindings& bindings) {
    json out = json::object();
    // Walks the controls by number, so the values of Control must run from 0 to kControlCount - 1
    // without gaps.
    for (int c = 0; c < kControlCount; ++c) {
        const auto control = static_cast<Control>(c);
        json slots = json::array();
        for (const engine::Key key : bindings.Of(control))
            slots.push_back(key == engine::Key::Unknown ? "-" : std::string(engine::KeyName(key)));
        out[std::string(ControlName(control))] = slots;
    }
    return out;
}

json SettingsJson(const engine::Scene& scene) {
    const SettingsManager* manager = scene.Find<SettingsManager>();
    if (manager == nullptr) return nullptr;
    const PlayerSettings& settings = manager->Current();
    json values = json::object();
    for (const SettingInfo& info : Settings()) {
        const int32_t value = settings.Value(info.id);
        switch (info.kind) {
            case SettingKind::Switch:
                values[std::string(info.name)] = value != 0;
                break;
            case SettingKind::Choice:
                values[std::string(info.name)] = info.choices[static_cast<size_t>(value)];
                break;
            case SettingKind::Number:
                values[std::string(info.name)] = value;
                break;
        }
    }
    const PlaySettings& play = scene.Get<ControlGame>().playSettings;
    const char* pages[] = {"game", "keys", "controller"};
    const UISettings* screen = scene.Find<UISettings>();
    return {{"values", values},
            {"keys", BindingsJson(settings.keys)},
            {"pad", BindingsJson(settings.pad)},
            {"play",
             {{"repeatDelay", play.repeatDelay},
              {"repeatPeriod", play.repeatPeriod},
              {"hold", play.hold == HoldRule::FallingPiece ? "falling" : "next"},
              {"resumeCountdown", play.resumeCountdown}}},
            {"page", screen ? pages[static_cast<int>(screen->CurrentPage())] : ""},
            {"capturing", screen && screen->Capturing()},
            {"message", screen ? screen->Message() : ""}};
}

json RecordsJson(const engine::Scene& scene) {
    json records = json::array();
    if (const RecordsManager* kept = scene.Find<RecordsManager>()) {
        for (const GameRecord& r : kept->All()) {
            records.push_back({{"mode", static_cast<int>(r.mode)},
                               {"score", r.score},
                               {"rows", r.rows},
                               {"pieces", r.pieces},
                               {"seconds", r.seconds},
                               {"date", r.date}});
        }
    }
    const GameTally& tally = scene.Get<ControlGame>().Tally();
    return {
        {"records", records},
        {"tally", {{"rows", tally.rows}, {"pieces", tally.pieces}, {"seconds", tally.seconds}}}};
}

json GhostJson(const engine::Scene& scene) {
    json cells = json::array();
    if (const GhostPiece* ghost = scene.Find<GhostPiece>()) {
        for (const Location& at : ghost->Cells())
            cells.push_back({at.x, at.y});
    }
    return {{"ghost", cells}};
}

template <class Screen>
bool IsOpen(const engine::Scene& scene) {
    const Screen* screen = scene.Find<Screen>();
    return screen != nullptr && screen->IsOpen();
}

json ScreensJson(const engine::Scene& scene) {
    const UIIngame& ui = scene.Get<UIIngame>();
    const UIHome& home = scene.Get<UIHome>();
    json card = nullptr;
    if (IsOpen<LevelCard>(scene)) {
        const LevelCard& shown = scene.Get<LevelCard>();
        card = {{"title", Text(shown.title)},
                {"missions", {Text(shown.missions[0]), Text(shown.missions[1])}}};
        if (const json skipped = Text(shown.skipped); !skipped.is_null()) card["skipped"] = skipped;
    }
    return {{"settings", IsOpen<UISettings>(scene)},
            {"records", IsOpen<UIRecords>(scene)},
            {"levelCard", card},
            {"texts",
             {{"mode", Text(ui.modeText)},
              {"resumeCount", Text(ui.resumeCountText)},
              {"winSummary", Text(ui.winSummary)},
              {"hardModeCaption", Text(home.hardModeCaption)},
              {"classicCaption", Text(home.classicCaption)},
              {"lockedHint", Text(home.lockedHint)}}}};
}

json ChallengeJson(const engine::Scene& scene) {
    const ChallengeScreen* screen = scene.Find<ChallengeScreen>();
    if (screen == nullptr) return nullptr;
    json out = {
        {"open", screen->IsOpen()},
        {"watching", screen->Watching()},
        {"notice", Text(screen->notice)},
        {"watchMatched", screen->WatchMatched() ? json(*screen->WatchMatched()) : json(nullptr)}};
    if (screen->IsOpen()) {
        out["card"] = {{"title", Text(screen->title)},
                       {"missions", {Text(screen->missions[0]), Text(screen->missions[1])}},
                       {"records", {Text(screen->records[0]), Text(screen->records[1])}},
                       {"watch", screen->watchButton && screen->watchButton->ActiveInHierarchy()}};
    }
    if (const auto& current = screen->Current()) {
        out["seed"] = current->seed;
        out["seedIsState"] = current->seedIsState;
        out["computerPieces"] = current->computerPieces;
        out["replaySteps"] = current->replay ? json(current->replay->steps) : json(nullptr);
    }
    return out;
}

}  // namespace

std::optional<json> DumpPart(const engine::Scene& scene, const std::string& part) {
    if (scene.Find<ControlGame>() == nullptr || scene.Find<UIIngame>() == nullptr ||
        scene.Find<UIHome>() == nullptr) {
        return json{{"error", "the game scene is not built"}};
    }
    if (part == "settings") return SettingsJson(scene);
    if (part == "records") return RecordsJson(scene);
    if (part == "ghost") return GhostJson(scene);
    if (part == "screens") return ScreensJson(scene);
    if (part == "challenge") return ChallengeJson(scene);
    return std::nullopt;
}
