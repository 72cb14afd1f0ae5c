#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/scene/math.hpp"

namespace engine::raster {

/// A colour with float channels in [0, 1], straight (not premultiplied) alpha.
struct ColorF {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

ColorF ToColorF(Color color);
/// Mixes towards white (amount > 0) or black (amount < 0); alpha is kept.
ColorF Shade(ColorF color, float amount);
ColorF WithAlpha(ColorF color, float alpha);
/// Channel-wise product, the way a tint multiplies.
ColorF Multiply(ColorF a, ColorF b);
float Luminance(ColorF color);

/// An RGBA image drawn on the CPU from signed-distance shapes, with anti-aliased edges.
class Pixmap {
public:
    Pixmap(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    /// Paints `paint(x, y)` wherever `shape(x, y)` (a signed distance in pixels, negative
    /// inside, sampled at pixel centres) covers, blended over what is there.
    template <class Shape, class Paint>
    void Fill(const Shape& shape, const Paint& paint);
    template <class Shape>
    void FillSolid(const Shape& shape, ColorF color) {
        Fill(shape, [color](float, float) { return color; });
    }

    /// A copy enlarged or reduced to the given size, sampled bilinearly.
    Pixmap Resized(int width, int height) const;

    /// Straight-alpha RGBA bytes, row by row, for a texture upload.
    std::vector<uint8_t> ToRgba8() const;
    /// The pixel at (x, y), straight alpha.
    ColorF At(int x, int y) const;

private:
    void Blend(size_t index, ColorF color, float coverage);

    int width_;
    int height_;
    std::vector<float> premultiplied_;  // r, g, b, a per pixel
};

template <class Shape, class Paint>
void Pixmap::Fill(const Shape& shape, const Paint& paint) {
    // Tiles far from the edge are wholly outside (skipped) or inside (no edge to smooth): the
    // shapes' distances never overstate, so one sample at a tile's centre decides.
    constexpr int kTile = 8;
    constexpr float kReach = kTile * 0.7072f + 0.5f;
    for (int tileY = 0; tileY < height_; tileY += kTile) {
        const int endY = std::min(tileY + kTile, height_);
        for (int tileX = 0; tileX < width_; tileX += kTile) {
            const int endX = std::min(tileX + kTile, width_);
            const float centre = shape(static_cast<float>(tileX) + kTile / 2.0f,
                                       static_cast<float>(tileY) + kTile / 2.0f);
            if (centre > kReach) continue;
            const bool inside = centre < -kReach;
            for (int y = tileY; y < endY; ++y) {
                const float py = static_cast<float>(y) + 0.5f;
                for (int x = tileX; x < endX; ++x) {
                    const float px = static_cast<float>(x) + 0.5f;
                    const float coverage =
                        inside ? 1.0f : std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
                    if (coverage <= 0.0f) continue;
                    Blend((static_cast<size_t>(y) * static_cast<size_t>(width_) +
                           static_cast<size_t>(x)) *
                              4,
                          paint(px, py), coverage);
                }
            }
        }
    }
}

}  // namespace engine::raster
