// The game in a browser page: the scene on the page's storage, drawn on its canvas.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/game_app.hpp"
#include "app/page_data.hpp"
#include "engine/backend/web/js_bridge.hpp"
#include "engine/backend/web/local_storage_slot.hpp"
#include "engine/backend/web/web_loop.hpp"
#include "engine/backend/web/web_platform.hpp"
#include "engine/platform/tar_archive.hpp"
#include "engine/prefs/snapshot_store.hpp"
#include "engine/scene/scene.hpp"
#include "replay/game_recorder.hpp"
#include "scene/controls.hpp"
#include "scene/state_dump.hpp"
#include "scene/touch_gestures.hpp"

namespace {

// The one localStorage item that holds the saved games and the level progress.
constexpr const char* kStoreKey = "boxfall.prefs";

// The page's data as its program carries it.
struct PageData {
    std::string settings;
    std::vector<LevelFileText> levels;
    std::span<const uint8_t> atlas;
    std::string error;  ///< what is missing or damaged; empty when all is there
};

PageData ReadPageData() {
    PageData data;
    const std::optional<std::vector<engine::ArchivedFile>> files =
        engine::ReadTarArchive(page::DataArchive(), data.error);
    if (!files) {
        data.error = "the page's data: " + data.error;
        return data;
    }
    bool haveSettings = false;
    for (const engine::ArchivedFile& file : *files) {
        const std::string_view name = file.name;
        if (name == "settings.json") {
            data.settings = std::string(file.bytes);
            haveSettings = true;
        } else if (name == "glyphs.bin") {
            data.atlas = {reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size()};
        } else if (name.starts_with("levels/") && name.ends_with(".txt")) {
            data.levels.push_back({file.name, std::string(file.bytes)});
        }
    }
    if (!haveSettings || data.atlas.empty())
        data.error = "the page's data lacks its settings or its glyph atlas";
    return data;
}

int Fail(const std::string& message) {
    boxfall_show_error(message.c_str());
    return 1;
}

}  // namespace

int main() {
    PageData data = ReadPageData();
    if (!data.error.empty()) return Fail(data.error);
    const SettingsResult settings = ParseSettings(data.settings, "settings.json");
    if (!settings.error.empty()) return Fail(settings.error);
    std::string error;
    std::optional<engine::raster::GlyphAtlas> atlas =
        engine::raster::LoadGlyphAtlas(data.atlas, error);
    if (!atlas) return Fail("glyphs.bin: " + error);

    Options options;
    // ?seed=N replays the same pieces, as --seed does on the desktop.
    if (double seed = 0.0; boxfall_url_seed(&seed) != 0) options.seed = static_cast<uint64_t>(seed);
    engine::Services services;
    // A second tab of the page plays without saving: the first one saves.
    const std::string notSaving =
        boxfall_storage_owned() != 0 ? "" : "the game is open in another tab";
    services.store = std::make_unique<engine::SnapshotStore>(
        std::make_unique<engine::web::LocalStorageSlot>(kStoreKey), engine::WarningSink{},
        notSaving);
    services.platform = std::make_unique<engine::web::WebPlatform>();
    engine::Log& log = services.log;
    auto levels = LoadLevelTexts(std::move(data.levels), "the page's levels",
                                 [&log](const std::string& line) { log.Warning(line); });
    if (!levels.Ok()) return Fail(levels.Error());
    GameAppResult built = BuildGameApp(options, std::move(services), settings.settings,
                                       std::move(levels).Value(), false);
    if (!built.error.empty()) return Fail(built.error);

    // The page keeps the game for as long as it is open.
    auto app = std::make_shared<GameApp>(std::move(built.app));
    engine::Scene& scene = *app->scene;
    // The page keeps its saves in one storage item rewritten with every save: finished
    // games' replays would soon outgrow it, so the page keeps none.
    scene.ForEach<GameRecorder>([](GameRecorder& recorder) { recorder.archive = false; });
    engine::WebLoopOptions loop;
    loop.owner = app;
    loop.onQuit = [&scene] { QuitGame(scene); };
    loop.describe = [&scene] { return DumpState(scene).dump(); };
    loop.gestures = scene.Find<TouchGestures>();
    if (!engine::StartWebLoop(scene, *app->camera, scene.Get<GameControls>(), std::move(*atlas),
                              std::move(loop)))
        return Fail("this browser cannot draw the game: WebGL is off or missing");
    return 0;
}
