// The game in a browser page: the scene on the page's storage, drawn on its canvas.
#include <cstdint>
#include <memory>

#include "app/game_app.hpp"
#include "engine/backend/web/js_bridge.hpp"
#include "engine/backend/web/local_storage_slot.hpp"
#include "engine/backend/web/web_loop.hpp"
#include "engine/backend/web/web_platform.hpp"
#include "engine/platform/small_file.hpp"
#include "engine/prefs/snapshot_store.hpp"
#include "engine/scene/scene.hpp"
#include "replay/game_recorder.hpp"
#include "scene/controls.hpp"
#include "scene/state_dump.hpp"
#include "scene/touch_gestures.hpp"

namespace {

// Where the page's data package puts the files (see cmake/web_build.cmake).
constexpr const char* kLevels = "/data/levels";
constexpr const char* kSettings = "/data/settings.json";
constexpr const char* kAtlas = "/assets/glyphs.bin";
constexpr std::uintmax_t kMaxAtlasBytes = 16 << 20;
// The one localStorage item that holds the saved games and the level progress.
constexpr const char* kStoreKey = "boxfall.prefs";

std::optional<engine::raster::GlyphAtlas> ReadAtlas(std::string& error) {
    const engine::SmallFile read = engine::ReadSmallFile(kAtlas, kMaxAtlasBytes);
    if (!read.Ok()) {
        error = std::string(kAtlas) + ": " + read.error;
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(read.text.data());
    auto atlas = engine::raster::LoadGlyphAtlas({bytes, read.text.size()}, error);
    if (!atlas) error = std::string(kAtlas) + ": " + error;
    return atlas;
}

int Fail(const std::string& message) {
    boxfall_show_error(message.c_str());
    return 1;
}

}  // namespace

int main() {
    Options options;
    options.levelsDir = kLevels;
    options.settingsFile = kSettings;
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
    GameAppResult built = BuildGameApp(options, std::move(services), false);
    if (!built.error.empty()) return Fail(built.error);
    std::string error;
    std::optional<engine::raster::GlyphAtlas> atlas = ReadAtlas(error);
    if (!atlas) return Fail(error);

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
