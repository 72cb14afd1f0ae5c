/*
 * Checks the fit of a 720 by 1280 canvas into windows of other shapes. Each row's window point
 * goes through ToCanvas and is compared with the expected canvas point, then goes back through
 * ToWindow and must land where it began. A last test gives the fit a window of no size.
 */
#include "engine/backend/raster/canvas_fit.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Vec2;
using engine::raster::FitCanvas;

// A window point and the canvas point it stands for, for windows of several shapes.
TEST(CanvasFit, WindowPointsMapToCanvasPointsThroughTheBars) {
    struct Case {
        const char* name;
        float windowWidth, windowHeight;
        Vec2 window;
        Vec2 canvas;
    };
    // At 1000 by 1280 the scale is 1 and 280 pixels are left over, so each side bar is 140 wide
    // and window x 40 becomes canvas x -100. At 1920 by 640 the scale is 0.5 and the bars are 780,
    // so window x 960 becomes (960 - 780) / 0.5 = 360.
    const Case cases[] = {
        {"exact size, top left", 720, 1280, {0, 0}, {0, 0}},
        {"exact size, bottom right", 720, 1280, {720, 1280}, {720, 1280}},
        {"half size", 360, 640, {180, 320}, {360, 640}},
        {"wide window: bars left and right", 1000, 1280, {140, 0}, {0, 0}},
        {"wide window: point in the left bar", 1000, 1280, {40, 640}, {-100, 640}},
        {"wide half-height window", 1920, 640, {960, 320}, {360, 640}},
        {"tall window: bars above and below", 720, 1500, {360, 110}, {360, 0}},
        {"tall window: point in the lower bar", 720, 1500, {0, 1450}, {0, 1340}},
        {"high-DPI drawable", 1080, 1920, {1080, 1920}, {720, 1280}},
        {"odd size", 541, 961, {270.5f, 480.5f}, {360, 640}},
    };
    for (const Case& c : cases) {
        const auto fit = FitCanvas(c.windowWidth, c.windowHeight);
        const Vec2 canvas = fit.ToCanvas(c.window);
        EXPECT_NEAR(canvas.x, c.canvas.x, 0.01f) << c.name;
        EXPECT_NEAR(canvas.y, c.canvas.y, 0.01f) << c.name;
        // The way back starts from the computed canvas point, so points in the bars must survive
        // too: neither direction may clamp to the canvas.
        const Vec2 back = fit.ToWindow(canvas);
        EXPECT_NEAR(back.x, c.window.x, 0.01f) << c.name;
        EXPECT_NEAR(back.y, c.window.y, 0.01f) << c.name;
    }
}

// A scale taken from a zero size would be zero and could not be inverted, so the expected mapping
// here is one to one.
TEST(CanvasFit, EmptyWindowKeepsAUsableMapping) {
    const auto fit = FitCanvas(0, 0);
    const Vec2 canvas = fit.ToCanvas({10, 20});
    EXPECT_FLOAT_EQ(canvas.x, 10);
    EXPECT_FLOAT_EQ(canvas.y, 20);
}

}  // namespace
