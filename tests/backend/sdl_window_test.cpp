/*
 * Paints small scenes through a window without a display and checks the result as pixels, then
 * checks how sound advances and what a missing sound device prints. The fixture builds a scene,
 * paints it, saves a screenshot and loads the PNG back, so saving is tested along the way.
 * Screenshots are in canvas pixels, 720 x 1280 even though the window is 360 x 640, while pixels
 * read from the window itself are in window pixels and include the bars. The environment variables
 * that pick SDL's drivers are shared by the whole process and must be set before a window is
 * opened.
 */
#if BOXFALL_HAVE_SDL
#include "engine/backend/sdl/sdl_window.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "backend/backend_fixture.hpp"
#include "engine/audio/sound.hpp"
#include "engine/backend/raster/looks.hpp"
#include "engine/backend/sdl/painter.hpp"
#include "engine/platform/log.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/widgets.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Color;

// Exact pixels: a window without a display, the software renderer, no sound hardware.
std::unique_ptr<engine::SdlWindow> OpenOffscreen(int width, int height, std::string& error) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    return engine::SdlWindow::Open(options, error);
}

// Owns a surface converted to RGBA bytes. It takes over the surface it is given and accepts null,
// as a failed IMG_Load returns; the size and pixel accessors may be called only when Valid says
// so.
class PixelImage {
public:
    explicit PixelImage(SDL_Surface* surface)
        : surface_(surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)
                           : nullptr) {
        // The converted surface is a separate copy, so the original is freed whether or not the
        // conversion worked.
        if (surface != nullptr) SDL_FreeSurface(surface);
    }
    ~PixelImage() {
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    // A copy would free the same surface twice. Returning a fresh PixelImage from Screenshot still
    // works, since that needs no copy.
    PixelImage(const PixelImage&) = delete;
    PixelImage& operator=(const PixelImage&) = delete;

    bool Valid() const { return surface_ != nullptr; }
    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    Color At(int x, int y) const {
        // Rows lie pitch bytes apart, which can be more than width * 4, and each RGBA32 pixel
        // takes four bytes. x and y must lie inside the image.
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        const uint8_t* pixel = row + x * 4;
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    }

private:
    SDL_Surface* surface_;
};

::testing::AssertionResult Near(Color actual, Color expected, int tolerance) {
    // The largest difference of the three colour channels counts and alpha is ignored: (200, 50,
    // 50) against (203, 49, 50) gives 3.
    const int worst = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                                std::abs(actual.b - expected.b)});
    if (worst <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int{actual.r} << ", " << int{actual.g} << ", " << int{actual.b}
           << "), expected (" << int{expected.r} << ", " << int{expected.g} << ", "
           << int{expected.b} << ") within " << tolerance;
}

Color Blend(Color over, Color under, int alpha) {
    auto mix = [alpha](int a, int b) {
        // Whole-number mixing, rounded down: 200 over 50 at alpha 127 is (25400 + 6400) / 255 =
        // 124.
        return static_cast<uint8_t>((a * alpha + b * (255 - alpha)) / 255);
    };
    return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), 255};
}

// Boxes of 50 canvas pixels: a red one at canvas (160, 340), a half-transparent red one at
// (560, 340); texts at canvas y 940; a button at (360, 1140).
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = OpenOffscreen(360, 640, error);
        // Skipping in SetUp keeps the test body from running, so tests may use the window without
        // checking it.
        if (!window) GTEST_SKIP() << "SDL cannot open an offscreen window here: " << error;
        AddBox({-2.0f, 3.0f}, engine::kOpaqueWhite);
        AddBox({2.0f, 3.0f}, {255, 255, 255, 127});
        AddText("888", {0.0f, -3.0f}, engine::TextAlign::Center);
        AddText("888", {-2.6f, -2.0f}, engine::TextAlign::Left);
        AddText("888", {2.6f, -2.0f}, engine::TextAlign::Right);
        engine::GameObject& button = fixture.scene.CreateObject("Button");
        button.SetLocalPosition({0.0f, -5.0f, 0.0f});
        button.AddComponent<engine::UIImage>([](engine::UIImage& image) {
            image.look = "button";
            image.size = {3.0f, 1.0f};
            image.color = {40, 170, 90, 255};
        });
        button.AddComponent<engine::UIButton>([](engine::UIButton& b) { b.size = {3.0f, 1.0f}; });
        // The test name and a counter value keep tests that run side by side from writing to the
        // same file.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        path = (fs::temp_directory_path() /
                ("boxfall_" + name + "_" + std::to_string(SDL_GetPerformanceCounter()) + ".png"))
                   .string();
    }
    void TearDown() override {
        // TearDown also runs after a skip, when path is still empty, and this overload reports
        // through the error code instead of throwing.
        std::error_code ignored;
        fs::remove(path, ignored);
    }

    void AddBox(engine::Vec2 at, Color tint) {
        engine::GameObject& box = fixture.scene.CreateObject("Box");
        box.SetLocalPosition({at.x, at.y, 0.0f});
        box.AddComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& sprite) {
            sprite.look = "box";
            sprite.variant = 6;
            sprite.size = {0.5f, 0.5f};
            sprite.tint = tint;
        });
    }
    void AddText(const std::string& text, engine::Vec2 at, engine::TextAlign align) {
        engine::GameObject& object = fixture.scene.CreateObject("Text");
        object.SetLocalPosition({at.x, at.y, 0.0f});
        object.AddComponent<engine::UIText>([&](engine::UIText& widget) {
            widget.text = text;
            widget.fontSize = 60.0f;
            widget.align = align;
        });
    }

    PixelImage Screenshot() {
        window->Paint(fixture.scene, *fixture.camera);
        EXPECT_TRUE(window->SaveScreenshot(path)) << window->LastError();
        window->Present();
        return PixelImage(IMG_Load(path.c_str()));
    }

    // Columns of bright (text) pixels in a band of rows: first and last.
    static std::pair<int, int> BrightColumns(const PixelImage& image, int top, int bottom, int left,
                                             int right) {
        // Both stay -1 when no column has a bright pixel, which callers can test for; right and
        // bottom are exclusive.
        int first = -1;
        int last = -1;
        for (int x = left; x < right; ++x) {
            for (int y = top; y < bottom; ++y) {
                const Color c = image.At(x, y);
                if (c.r > 200 && c.g > 200 && c.b > 200) {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
            }
        }
        return {first, last};
    }

    backend_test::SceneFixture fixture;
    std::unique_ptr<engine::SdlWindow> window;
    std::string error;
    std::string path;
};

TEST_F(SdlWindowTest, ScreenshotShowsTheRedBoxOnTheBackdrop) {
    const PixelImage image = Screenshot();
    ASSERT_TRUE(image.Valid()) << IMG_GetError();
    ASSERT_EQ(image.Width(), 720);
    ASSERT_EQ(image.Height(), 1280);
    const Color red = engine::raster::BoxFaceColor(6);
    // The flat face beside the box's mark.
    EXPECT_TRUE(Near(image.At(160 - 15, 340), red, 2)) << "box face";
    // The box covers x 135 to 185 and y 315 to 365; both samples, (145, 340) and (175, 352), are
    // inside it but away from the mark.
    EXPECT_TRUE(Near(image.At(160 + 15, 340 + 12), red, 2)) << "box face";
    EXPECT_FALSE(Near(image.At(160, 340), red, 20)) << "the mark sits in the middle";
    // Beside the box, and anywhere nothing is drawn, is the backdrop.
    EXPECT_TRUE(Near(image.At(160 - 30, 340), engine::sdl::kBackdrop, 0));
    EXPECT_TRUE(Near(image.At(700, 20), engine::sdl::kBackdrop, 0));
    EXPECT_TRUE(Near(image.At(360, 640), engine::sdl::kBackdrop, 0));
}

TEST_F(SdlWindowTest, TintAlphaBlendsTheBoxWithWhatIsBehind) {
    const PixelImage image = Screenshot();
    ASSERT_TRUE(image.Valid()) << IMG_GetError();
    // 127 is the tint's alpha; the small tolerance below leaves room for a different rounding in
    // the renderer.
    const Color expected = Blend(engine::raster::BoxFaceColor(6), engine::sdl::kBackdrop, 127);
    EXPECT_TRUE(Near(image.At(560 - 15, 340), expected, 3));
}

TEST_F(SdlWindowTest, TextIsDrawnAlignedAroundItsPosition) {
    const PixelImage image = Screenshot();
    ASSERT_TRUE(image.Valid()) << IMG_GetError();
    // Centred on x 360.
    const auto [first, last] = BrightColumns(image, 900, 980, 200, 520);
    ASSERT_GE(first, 0) << "no text drawn at canvas y 940";
    EXPECT_NEAR((first + last) / 2.0, 360.0, 4.0);
    EXPECT_GT(last - first, 60) << "three digits at 60 pixels";
    // Left-aligned at x 100: starts there. Right-aligned at x 620: ends there.
    const auto [leftFirst, leftLast] = BrightColumns(image, 800, 880, 60, 360);
    // World x -2.6 is canvas 360 - 260 = 100, and y -2 is 640 + 200 = 840, the middle of the rows
    // searched. The right-aligned text shares these rows, so the search stops at x 360.
    EXPECT_NEAR(leftFirst, 100, 8);
    const auto [rightFirst, rightLast] = BrightColumns(image, 800, 880, 360, 680);
    EXPECT_NEAR(rightLast, 620, 8);
}

TEST_F(SdlWindowTest, ButtonImageIsDrawnInItsColour) {
    const PixelImage image = Screenshot();
    ASSERT_TRUE(image.Valid()) << IMG_GetError();
    EXPECT_TRUE(Near(image.At(360, 1140), {40, 170, 90, 255}, 12));
    // The image is 300 wide and starts at x 210, so x 200 lies just outside.
    EXPECT_TRUE(Near(image.At(360 - 160, 1140), engine::sdl::kBackdrop, 0)) << "past its edge";
}

TEST_F(SdlWindowTest, ScreenshotToAnUnwritablePathFailsWithAReason) {
    window->Paint(fixture.scene, *fixture.camera);
    EXPECT_FALSE(window->SaveScreenshot("/nonexistent-folder/shot.png"));
    EXPECT_NE(window->LastError().find("/nonexistent-folder/shot.png"), std::string::npos)
        << window->LastError();
}

// The window's own back buffer: the canvas at half size between 70-pixel bars.
TEST(SdlWindowLetterbox, WindowShowsTheCanvasBetweenBars) {
    std::string error;
    // The scale is the smaller of 500 / 720 and 640 / 1280, so 0.5, and (500 - 360) / 2 = 70
    // pixels are left on either side.
    auto window = OpenOffscreen(500, 640, error);
    if (!window) GTEST_SKIP() << "SDL cannot open an offscreen window here: " << error;
    backend_test::SceneFixture fixture;
    engine::GameObject& box = fixture.scene.CreateObject("Box");
    box.SetLocalPosition({-2.0f, 3.0f, 0.0f});
    box.AddComponent<engine::SpriteRenderer>([](engine::SpriteRenderer& sprite) {
        sprite.look = "box";
        sprite.variant = 3;
        sprite.size = {1.0f, 1.0f};
    });
    const engine::raster::CanvasFit fit = window->DrawableFit();
    ASSERT_FLOAT_EQ(fit.scale, 0.5f);
    ASSERT_FLOAT_EQ(fit.offsetX, 70.0f);
    window->Paint(fixture.scene, *fixture.camera);
    // Used before Present, since SDL treats the back buffer as undefined once it has been shown.
    const auto read = [&](int x, int y) { return window->ReadDrawnPixel(x, y).value_or(Color{}); };
    // Canvas (160 - 30, 340) is window (70 + 65, 170).
    EXPECT_TRUE(Near(read(135, 170), engine::raster::BoxFaceColor(3), 2));
    EXPECT_TRUE(Near(read(20, 170), engine::sdl::kBackdrop, 0)) << "left bar";
    EXPECT_TRUE(Near(read(480, 170), engine::sdl::kBackdrop, 0)) << "right bar";
    window->Present();
}

// Sound is mixed on the main thread, about three frames ahead of the device.
TEST(SdlWindowSound, MixingAdvancesThePlayersByTheQueuedTime) {
    std::string error;
    auto window = OpenOffscreen(360, 640, error);
    if (!window) GTEST_SKIP() << "SDL cannot open an offscreen window here: " << error;
    backend_test::SceneFixture fixture;
    auto clip = std::make_shared<engine::AudioClipData>();
    // One second at 44.1 kHz, far longer than what is mixed below, so the player is still playing
    // at the end.
    clip->samples.assign(44100, 0.1f);
    engine::SoundPlayer& player =
        fixture.scene.CreateObject("Sound").AddComponent<engine::SoundPlayer>();
    player.clip = clip;
    player.Play();
    // With a device the player moves by the time to be queued, 44100 * 0.05 = 2205 samples;
    // without one it moves by the frame time, 44100 / 60 = 735.
    window->MixAudio(fixture.scene, 0.05, 1.0 / 60.0);
    if (window->HasAudio()) {
        EXPECT_EQ(player.Position(), 2205u) << "50 ms at 44.1 kHz";
    } else {
        EXPECT_EQ(player.Position(), 735u) << "silent: one frame of real time";
    }
    EXPECT_TRUE(player.IsPlaying());
}

// What is written to the standard error file while `action` runs, from any library.
std::string CaptureStandardError(const std::function<void()>& action) {
    const fs::path file =
        fs::temp_directory_path() / ("boxfall_stderr_" + std::to_string(::getpid()) + ".txt");
    // Text buffered earlier must go to the real standard error, not into the capture.
    std::fflush(stderr);
    // The redirection is done at the descriptor, so output that bypasses the C++ streams, such as
    // a library's, is caught; the duplicate keeps the original for putting it back.
    const int saved = dup(STDERR_FILENO);
    FILE* capture = std::fopen(file.c_str(), "w");
    // The message is not empty, so a caller expecting silence fails instead of passing unnoticed.
    if (saved < 0 || capture == nullptr) return "cannot capture standard error";
    dup2(fileno(capture), STDERR_FILENO);
    action();
    // Flushed while still redirected, or buffered text would end up on the real standard error.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(capture);
    std::ifstream in(file);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    fs::remove(file);
    return text;
}

// A sound device that cannot be opened: ALSA, which SDL loads, prints errors of its own.
TEST(SdlWindowSound, WithoutASoundDeviceOnlyTheGamesOwnLineIsPrinted) {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
    SDL_setenv("SDL_AUDIODRIVER", "alsa", 1);
    SDL_setenv("AUDIODEV", "boxfall-no-such-device", 1);
    std::vector<std::string> lines;
    // Declared before the window, so the log still exists while the window that was given its
    // address is destroyed.
    engine::Log log;
    log.SetSink(engine::Log::Collect(lines));
    engine::WindowOptions options;
    options.width = 90;
    options.height = 160;
    options.log = &log;
    std::string error;
    std::unique_ptr<engine::SdlWindow> window;
    const std::string printed =
        CaptureStandardError([&] { window = engine::SdlWindow::Open(options, error); });
    // Put back before the skip or an assertion can leave the test, so later tests in the process
    // get the dummy driver again.
    unsetenv("AUDIODEV");
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!window) GTEST_SKIP() << "SDL cannot open an offscreen window here: " << error;
    ASSERT_FALSE(window->HasAudio()) << "the device was not meant to open";
    EXPECT_EQ(printed, "");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no sound device, playing silently"), std::string::npos) << lines[0];
}

}  // namespace
#endif
