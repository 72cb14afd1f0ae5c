#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/backend/headless/headless_runner.hpp"
#include "engine/platform/platform.hpp"
#include "engine/prefs/memory_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/input.hpp"
#include "playfield/control_game.hpp"
#include "scenarios/scenario_app.hpp"
#include "scene/game_scene.hpp"
#include "screens/ui_home.hpp"
#include "support/game_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// An opener that holds on until the test lets it go, then writes the address it was given
// and says so. Reading and writing the pipes block, so nothing here sleeps; the bounds only
// end an opener that a blocking open left waiting for the test.
struct HeldOpener {
    explicit HeldOpener(const scenario::TempFolder& folder)
        : script(folder.path / "opener.sh"),
          go(folder.path / "go"),
          opened(folder.path / "opened"),
          done(folder.path / "done") {
        EXPECT_EQ(mkfifo(go.c_str(), 0600), 0);
        EXPECT_EQ(mkfifo(done.c_str(), 0600), 0);
        std::ofstream(script) << "#!/bin/sh\n"
                              << "timeout 5 sh -c 'read line < \"$0\"' '" << go.string() << "'\n"
                              << "printf '%s' \"$1\" > '" << opened.string() << "'\n"
                              << "timeout 5 sh -c 'echo > \"$0\"' '" << done.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    /// Lets the opener finish and waits until it has.
    std::string Release() const {
        std::ofstream(go) << "go\n";
        std::string line;
        std::ifstream(done) >> line;
        std::ifstream in(opened);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path script, go, opened, done;
};

TEST(StoreButtons, TheRateButtonStartsTheOpenerAndTheGameGoesOnWithoutWaitingForIt) {
    scenario::TempFolder folder;
    const HeldOpener opener(folder);
    engine::Services services;
    services.store = std::make_unique<engine::MemoryStore>();
    services.platform = std::make_unique<engine::DesktopPlatform>(opener.script.string());
    engine::Scene scene(std::move(services));
    BuildGameScene(scene, testing_support::GameFixture::DefaultConfig());
    engine::HeadlessRunner runner(scene);
    runner.Frames(1);
    engine::Camera* camera = nullptr;
    scene.ForEach<engine::Camera>([&](engine::Camera& found) { camera = &found; });
    ASSERT_NE(camera, nullptr);

    engine::PointerInput pointer;
    pointer.Press(scene, *camera, 360.0f, 1010.0f);  // RATE on the home panel
    pointer.Release(scene, *camera, 360.0f, 1010.0f);
    ASSERT_FALSE(fs::exists(opener.opened)) << "the click waited for the opener to finish";

    scene.Get<UIHome>().ChangeMode(2);
    runner.Frames(120);  // two seconds of Classic while the opener still runs
    EXPECT_FALSE(scene.Get<ControlGame>().currentBox.empty()) << "the first piece fell";
    EXPECT_EQ(opener.Release(), "https://play.google.com/store/apps/details?id=com.boxfall.game")
        << "the address as the opener's one argument";
}

}  // namespace
