// The desktop front end end to end: the real binary draws a scripted game with SDL's
// offscreen driver, and the pixels of its screenshot show what the game state says.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/game_app.hpp"
#include "app/script_driver.hpp"
#include "engine/backend/raster/looks.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/game_object.hpp"
#include "scenarios/scenario_app.hpp"
#include "scene/widget_builder.hpp"
#include "screens/ui_home.hpp"
#include "support/run_program.hpp"

namespace {

namespace fs = std::filesystem;

// Scratch folder of one test, deleted with all its files when the object goes out of scope. The
// process id in the name keeps test processes that run side by side apart. Two objects alive at
// once in one process would share the folder, and the first to go would delete the other's files,
// so a test holds just one.
struct TempDir {
    TempDir()
        : path(fs::temp_directory_path() / ("boxfall-desktop-" + std::to_string(::getpid()))) {
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

// The real binary, run in `dir` with an argument vector.
testing_support::ProgramRun RunBinary(const std::vector<std::string>& args, const fs::path& dir) {
    return testing_support::RunProgram(BOXFALL_BINARY, args, dir);
}

struct Rgb {
    int r, g, b;
};

// Rows lie `pitch` bytes apart, which can be more than width times pixel size. The pixel's bytes
// are copied into a zeroed 32-bit value because a 3-byte pixel cannot be read through a `Uint32`
// pointer, and SDL then decodes them by the surface's own format. There is no bounds check: x and
// y must lie inside the image.
Rgb PixelAt(SDL_Surface* image, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(image->pixels) + y * image->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * image->format->BytesPerPixel, image->format->BytesPerPixel);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, image->format, &r, &g, &b);
    return {r, g, b};
}

// Sum of the three channel differences, from 0 for equal colours to 765 for black against white;
// alpha is left out. For example (250, 190, 60) against (255, 196, 58) gives 5 + 6 + 2 = 13.
int Distance(Rgb a, engine::Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class DesktopTest : public ::testing::Test {
protected:
    // SDL picks its drivers from the environment when it initialises, so these must be set before
    // a test starts the binary. The last argument 1 replaces any value already set in the shell,
    // which keeps the run independent of a display, a sound device or a GPU.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
    }
};

// The dump says which cells the piece covers and the screenshot is sampled at those cells, so both
// must show the piece in the same place; change the script's frame count and `--after-frames`
// together.
TEST_F(DesktopTest, ClassicScreenshotShowsTheSpawnedPieceInItsColourAndNoHomePanel) {
    TempDir dir;
    const fs::path script = dir.path / "classic.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the binary reads it.
    std::ofstream(script) << "call UIHome.ChangeMode 2\nframes 66\ndump\n";
    const fs::path shot = dir.path / "classic.png";
    const testing_support::ProgramRun run =
        RunBinary({"--script", script.string(), "--screenshot", shot.string(), "--after-frames",
                   "66", "--store", (dir.path / "s.sqlite3").string(), "--seed", "4"},
                  dir.path);
    ASSERT_EQ(run.code, 0) << run.err;
    // All of stdout is parsed as one JSON value, which works because the script dumps once; a
    // second dump would make the parse throw.
    const nlohmann::json state = nlohmann::json::parse(run.out);
    ASSERT_EQ(state["menus"]["home"], false);
    ASSERT_FALSE(state["current"].empty()) << "a piece has spawned by the second tick";

    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    // Canvas coordinates are used below directly as pixel positions, which holds only while the
    // image has exactly the canvas size.
    EXPECT_EQ(image->w, 720);
    EXPECT_EQ(image->h, 1280);
    const engine::Color face = engine::raster::BoxFaceColor(state["currentColor"].get<int>());
    for (const auto& cell : state["current"]) {
        // Cell (x, y) is centred at canvas (37 + 50x, 1021 - 50y); sample off the inner mark.
        const int x = 37 + 50 * cell[0].get<int>() - 12;
        // Board rows count upwards while pixels count downwards, hence the minus. Cell (5, 18) is
        // sampled at x = 37 + 250 - 12 = 275 and y = 1021 - 900 + 12 = 133.
        const int y = 1021 - 50 * cell[1].get<int>() + 12;
        EXPECT_LT(Distance(PixelAt(image, x, y), face), 90) << "cell " << cell.dump();
    }
    // Where the Classic button of the home panel was, the empty board shows.
    const Rgb board = PixelAt(image, 360, 760);
    EXPECT_LT(board.r + board.g + board.b, 150);
    SDL_FreeSurface(image);
}

TEST_F(DesktopTest, AScreenshotThatCannotBeWrittenIsAFailure) {
    TempDir dir;
    const testing_support::ProgramRun run =
        RunBinary({"--screenshot", "/nonexistent-folder/shot.png", "--after-frames", "2", "--store",
                   (dir.path / "s.sqlite3").string()},
                  dir.path);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("screenshot failed"), std::string::npos) << run.err;
}

// The columns of the canvas where text of the read-out colour is drawn around row `y`.
std::pair<int, int> TextColumns(SDL_Surface* image, int y, engine::Color color) {
    // Starts as an empty range that the first matching pixel replaces. If none matches, a
    // 720-pixel image yields {720, -1}: that passes both edge checks of the caller, and only its
    // width check, -721 > 80, fails.
    int left = image->w;
    int right = -1;
    for (int row = y - 18; row <= y + 18; ++row) {
        // The scan begins well left of the column's edge at 641 - 62 = 579, so digits that spill
        // out towards the board are found too.
        for (int x = 520; x < image->w; ++x) {
            if (Distance(PixelAt(image, x, row), color) > 60) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return {left, right};
}

TEST_F(DesktopTest, LongScoresAreDrawnSmallerToStayInTheirColumn) {
    TempDir dir;
    scenario::SavedGame saved;
    saved.score = 123456;
    saved.next = 1;
    const fs::path store = dir.path / "s.sqlite3";
    scenario::WriteSavedGame(store, saved);
    {
        // A best score of seven digits, in the same file.
        const std::unique_ptr<engine::KeyValueStore> prefs = engine::OpenStore(store.string());
        // The value must be committed, and the store closed by the end of this block, before the
        // binary opens the same file.
        prefs->SetInt("Best", 9876543);
        prefs->CommitFrame();
    }
    const fs::path script = dir.path / "score.txt";
    std::ofstream(script) << "call UIHome.ChangeMode 2\nframes 2\ndump\n";
    const fs::path shot = dir.path / "score.png";
    const testing_support::ProgramRun run =
        RunBinary({"--script", script.string(), "--screenshot", shot.string(), "--after-frames",
                   "2", "--store", store.string()},
                  dir.path);
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json state = nlohmann::json::parse(run.out);
    // The texts are checked in full first, so a narrow result below cannot come from digits
    // missing in the string.
    ASSERT_EQ(state["texts"]["score"], "123456");
    ASSERT_EQ(state["texts"]["best"], "9876543");

    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    // The column beside the board is 124 pixels wide, centred at x = 641; the score's digits
    // stand at y = 506, the best score's at y = 596.
    for (const int y : {506, 596}) {
        const auto [left, right] = TextColumns(image, y, palette::kText);
        EXPECT_GE(left, 641 - 62) << "row " << y;
        EXPECT_LE(right, 641 + 62) << "row " << y;
        EXPECT_GT(right - left, 80) << "row " << y << ": the digits are drawn";
    }
    SDL_FreeSurface(image);
}

// Ties three views of each active button together: its projected position, an image drawn there,
// and the button that a hit test finds there. Then one click goes through the script driver, so a
// mode starts by screen position and not by a direct call.
TEST(DesktopButtons, HomeButtonsAreHitWhereTheyAreDrawn) {
    TempDir dir;
    Options options;
    options.storePath = (dir.path / "s.sqlite3").string();
    options.seed = 1;
    GameAppResult built = BuildGameApp(options, true);
    ASSERT_TRUE(built.error.empty()) << built.error;
    engine::Scene& scene = *built.app.scene;
    const engine::Camera& camera = *built.app.camera;
    const std::vector<engine::DrawItem> drawn = engine::BuildDrawList(scene, camera);
    int checked = 0;
    scene.ForEach<engine::UIButton>([&](engine::UIButton& button) {
        if (!button.IsActive()) return;
        const engine::Vec2 at = camera.WorldToScreen(button.Object().WorldPosition(), 720, 1280);
        const bool drawnThere =
            std::any_of(drawn.begin(), drawn.end(), [&](const engine::DrawItem& item) {
                return item.kind == engine::DrawItem::Kind::Image &&
                       std::abs(item.x - at.x) < 0.5f && std::abs(item.y - at.y) < 0.5f;
            });
        EXPECT_TRUE(drawnThere) << button.Object().Name();
        // Compares addresses, so a different button lying on top at this point fails the test as
        // well.
        EXPECT_EQ(engine::HitTest(scene, camera, at.x, at.y), &button) << button.Object().Name();
        ++checked;
    });
    // Without this count the test would pass on a scene with no active buttons, since the checks
    // above run only inside the callback.
    EXPECT_GE(checked, 8) << "three modes, two switches, three store buttons";

    std::ostringstream out;
    ScriptDriver driver(built.app, options.dt, out);
    std::istringstream script("click 360 800\nframes 1\ndump\n");
    std::ostringstream err;
    ASSERT_EQ(driver.Run(script, "click", err), 0) << err.str();
    const nlohmann::json state = nlohmann::json::parse(out.str());
    EXPECT_EQ(state["gameMode"], 2);
    EXPECT_EQ(state["menus"]["ingame"], true);
}

// The scripts the README's settings and gesture screenshots are made from.
fs::path DesktopScript(const std::string& name) {
    return fs::path(BOXFALL_SOURCE_DIR) / "tests" / "desktop" / "scripts" / name;
}

// Expects one JSON value on each line; any other output makes the parse throw. Empty output gives
// an empty list, so callers assert the size before they index.
std::vector<nlohmann::json> Dumps(const std::string& out) {
    std::vector<nlohmann::json> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        dumps.push_back(nlohmann::json::parse(line));
    return dumps;
}

TEST_F(DesktopTest, TheSettingsScreenWorksFromTheKeyboard) {
    TempDir dir;
    const fs::path shot = dir.path / "settings.png";
    const testing_support::ProgramRun run = RunBinary(
        {"--script", DesktopScript("settings_keyboard.txt").string(), "--screenshot", shot.string(),
         "--after-frames", "3", "--store", (dir.path / "s.sqlite3").string()},
        dir.path);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<nlohmann::json> dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), 3u) << run.out;
    EXPECT_EQ(dumps[0]["message"], "Z IS ALREADY TURN BACK");
    // The refused key leaves the third slot unset, shown as "-"; the next dump has "w" in that
    // slot.
    EXPECT_EQ(dumps[0]["keys"]["rotate"], nlohmann::json({"up", "x", "-"}));
    const nlohmann::json& after = dumps[1];
    EXPECT_EQ(after["keys"]["rotate"], nlohmann::json({"up", "x", "w"}));
    EXPECT_EQ(after["values"]["Ghost"], false);
    EXPECT_EQ(after["values"]["RepeatDelay"], 130);
    EXPECT_EQ(after["values"]["Gestures"], true);
    EXPECT_EQ(dumps[2]["settings"], false) << "Escape closed the screen";

    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    // The third key of TURN, at canvas (615, 462), waits in the accent colour.
    EXPECT_LT(Distance(PixelAt(image, 665, 462), {255, 196, 58, 255}), 60);
    // Sampling a neighbour in the same row shows that the accent marks the one waiting key and not
    // the whole row.
    EXPECT_GT(Distance(PixelAt(image, 525, 462), {255, 196, 58, 255}), 200) << "its neighbour";
    SDL_FreeSurface(image);
}

TEST_F(DesktopTest, ADragAndAFlickOnTheBoardMoveAndDropThePiece) {
    TempDir dir;
    const fs::path shot = dir.path / "gesture.png";
    const testing_support::ProgramRun run = RunBinary(
        {"--script", DesktopScript("touch_gesture.txt").string(), "--screenshot", shot.string(),
         "--after-frames", "66", "--store", (dir.path / "s.sqlite3").string(), "--seed", "11"},
        dir.path);
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<nlohmann::json> dumps = Dumps(run.out);
    ASSERT_EQ(dumps.size(), 4u) << run.out;
    ASSERT_EQ(dumps[0]["gameMode"], 2) << "the tap on CLASSIC started it";
    EXPECT_EQ(dumps[0]["pivot"][0].get<int>() - dumps[1]["pivot"][0].get<int>(), 2);
    const nlohmann::json& ghost = dumps[2]["ghost"];
    ASSERT_FALSE(ghost.empty());
    EXPECT_TRUE(scenario::SettledAt(dumps[3], ghost)) << "the flick locked it on its shadow";

    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    const engine::Color face = engine::raster::BoxFaceColor(dumps[1]["currentColor"].get<int>());
    for (const auto& cell : ghost) {
        // The shadow's rim, 20 pixels left of the cell's centre, in the piece's colour.
        const int x = 37 + 50 * cell[0].get<int>() - 20;
        const int y = 1021 - 50 * cell[1].get<int>();
        EXPECT_LT(Distance(PixelAt(image, x, y), face), 120) << "cell " << cell.dump();
    }
    SDL_FreeSurface(image);
}

}  // namespace
