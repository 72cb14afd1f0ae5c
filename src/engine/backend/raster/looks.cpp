/*
 * Turns the name of a look into pixels and works out which window pixels an item's look covers.
 * RasterizeLook tries the painters in its table first, then the icons, and falls back to a plain
 * shape, so every name yields an image of the requested size.
 */
#include "engine/backend/raster/looks.hpp"

#include <algorithm>

#include "engine/backend/raster/looks_internal.hpp"

namespace engine::raster {

namespace {

using Painter = void (*)(Pixmap&, const LookRequest&);

struct Entry {
    std::string_view name;
    Painter paint;
};

constexpr Entry kLooks[] = {
    {"box", looks::Box},     {"background", looks::Background}, {"board", looks::Board},
    {"panel", looks::Panel}, {"button", looks::Button},         {"frame", looks::Frame},
    {"ghost", looks::Ghost},
};

}  // namespace

float LookOutset(std::string_view look) {
    return look == "board" ? looks::kBoardOutset : 0.0f;
}

// An item's position is its centre, so the outset grows the area evenly on all sides. It is added
// in canvas pixels, before the fit scales it.
PixelRect LookArea(const DrawItem& item, const CanvasFit& fit) {
    const float outset = LookOutset(item.look);
    const float halfWidth = item.width / 2.0f + outset;
    const float halfHeight = item.height / 2.0f + outset;
    return SnapToWindow(fit, item.x - halfWidth, item.y - halfHeight, item.x + halfWidth,
                        item.y + halfHeight);
}

Pixmap RasterizeLook(const LookRequest& request) {
    // The background has no edges: drawn small and enlarged it looks the same, sooner.
    constexpr int kSmoothSide = 360;
    const int longSide = std::max(request.width, request.height);
    // At 720 x 1280 the shrink is 360 / 1280 = 0.28125, which gives 202 x 360. The scale shrinks
    // too, so that canvas measures keep their proportion. The smaller request no longer exceeds
    // kSmoothSide, which ends the recursion after one step.
    if (request.look == "background" && longSide > kSmoothSide) {
        const float shrink = static_cast<float>(kSmoothSide) / static_cast<float>(longSide);
        LookRequest small = request;
        small.width = std::max(1, static_cast<int>(static_cast<float>(request.width) * shrink));
        small.height = std::max(1, static_cast<int>(static_cast<float>(request.height) * shrink));
        small.scale = request.scale * shrink;
        return RasterizeLook(small).Resized(request.width, request.height);
    }
    Pixmap pixmap(request.width, request.height);
    for (const Entry& entry : kLooks) {
        if (entry.name == request.look) {
            entry.paint(pixmap, request);
            return pixmap;
        }
    }
    // Icon leaves the pixmap untouched when it does not know the name, so Plain starts on a fresh
    // image.
    if (!looks::Icon(pixmap, request.look, ToColorF(request.color))) looks::Plain(pixmap, request);
    return pixmap;
}

}  // namespace engine::raster
