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

PixelRect LookArea(const DrawItem& item, const CanvasFit& fit) {
    const float outset = LookOutset(item.look);
    const float halfWidth = item.width / 2.0f + outset;
    const float halfHeight = item.height / 2.0f + outset;
    return SnapToWindow(fit, item.x - halfWidth, item.y - halfHeight, item.x + halfWidth,
                        item.y + halfHeight);
}

namespace {

void PaintLook(Pixmap& pixmap, const LookRequest& request) {
    for (const Entry& entry : kLooks) {
        if (entry.name == request.look) {
            entry.paint(pixmap, request);
            return;
        }
    }
    if (!looks::Icon(pixmap, request.look, ToColorF(request.color))) looks::Plain(pixmap, request);
}

Pixmap PaintLook(const LookRequest& request) {
    Pixmap pixmap(request.width, request.height);
    PaintLook(pixmap, request);
    return pixmap;
}

}  // namespace

LookRequest SizeToDraw(const LookRequest& request) {
    // The background has no edges: drawn small and enlarged it looks the same, sooner.
    constexpr int kSmoothSide = 180;
    const int longSide = std::max(request.width, request.height);
    if (request.look != "background" || longSide <= kSmoothSide) return request;
    const float shrink = static_cast<float>(kSmoothSide) / static_cast<float>(longSide);
    LookRequest small = request;
    small.width = std::max(1, static_cast<int>(static_cast<float>(request.width) * shrink));
    small.height = std::max(1, static_cast<int>(static_cast<float>(request.height) * shrink));
    small.scale = request.scale * shrink;
    return small;
}

Pixmap RasterizeLook(const LookRequest& request) {
    const LookRequest drawn = SizeToDraw(request);
    if (drawn.width == request.width && drawn.height == request.height) return PaintLook(request);
    return PaintLook(drawn).Resized(request.width, request.height);
}

std::vector<uint8_t> RasterizeLookRgba8(const LookRequest& request) {
    // Band by band: a float image of the whole board would be four times its bytes.
    constexpr int kBandRows = 4 * Pixmap::kBandAlign;
    const int width = std::max(request.width, 1);
    const int height = std::max(request.height, 1);
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int first = 0; first < height; first += kBandRows) {
        Pixmap band(width, height, first, std::min(kBandRows, height - first));
        PaintLook(band, request);
        const std::vector<uint8_t> part = band.ToRgba8();
        bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return bytes;
}

}  // namespace engine::raster
