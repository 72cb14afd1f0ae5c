/*
 * Holds the colour arithmetic and the pixel store behind the painters. Colours go in and come out
 * with straight alpha, but the buffer keeps them premultiplied: Blend converts on the way in,
 * Resized interpolates the stored values directly, and At divides the alpha out again. ToRgba8
 * reads through At, so the bytes it returns are straight too.
 */
#include "engine/backend/raster/pixmap.hpp"

#include <cmath>

namespace engine::raster {

namespace {

uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

ColorF ToColorF(Color color) {
    return {static_cast<float>(color.r) / 255.0f, static_cast<float>(color.g) / 255.0f,
            static_cast<float>(color.b) / 255.0f, static_cast<float>(color.a) / 255.0f};
}

// The size of `amount` is the fraction of the way to the target: 0.3 takes a channel of 0.5 to
// 0.65, and -0.35 takes it to 0.325. Zero selects black but moves nothing.
ColorF Shade(ColorF color, float amount) {
    const float target = amount > 0.0f ? 1.0f : 0.0f;
    const float t = std::fabs(amount);
    return {color.r + (target - color.r) * t, color.g + (target - color.g) * t,
            color.b + (target - color.b) * t, color.a};
}

ColorF WithAlpha(ColorF color, float alpha) {
    color.a = alpha;
    return color;
}

ColorF Multiply(ColorF a, ColorF b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

float Luminance(ColorF color) {
    return 0.2126f * color.r + 0.7152f * color.g + 0.0722f * color.b;
}

// Sizes below 1 become 1, so later divisions by the width or height cannot hit zero. The buffer's
// length reads width_ and height_, which must therefore stay declared before it.
Pixmap::Pixmap(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      premultiplied_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0.0f) {}

void Pixmap::Blend(size_t index, ColorF color, float coverage) {
    const float alpha = std::clamp(color.a, 0.0f, 1.0f) * coverage;
    const float keep = 1.0f - alpha;
    float* pixel = &premultiplied_[index];
    pixel[0] = color.r * alpha + pixel[0] * keep;
    pixel[1] = color.g * alpha + pixel[1] * keep;
    pixel[2] = color.b * alpha + pixel[2] * keep;
    pixel[3] = alpha + pixel[3] * keep;
}

Pixmap Pixmap::Resized(int width, int height) const {
    Pixmap out(width, height);
    const float stepX = static_cast<float>(width_) / static_cast<float>(out.width_);
    const float stepY = static_cast<float>(height_) / static_cast<float>(out.height_);
    const auto index = [this](int x, int y) {
        return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    };
    size_t target = 0;
    for (int y = 0; y < out.height_; ++y) {
        // Maps pixel centres to pixel centres, hence the two halves. Reducing 4 rows to 2 has a
        // step of 2, so row 0 samples at 0.5, midway between source rows 0 and 1. The clamp
        // repeats the border rows instead of reading past them.
        const float sy = std::clamp((static_cast<float>(y) + 0.5f) * stepY - 0.5f, 0.0f,
                                    static_cast<float>(height_ - 1));
        const int y0 = static_cast<int>(sy);
        const int y1 = std::min(y0 + 1, height_ - 1);
        const float fy = sy - static_cast<float>(y0);
        for (int x = 0; x < out.width_; ++x, target += 4) {
            const float sx = std::clamp((static_cast<float>(x) + 0.5f) * stepX - 0.5f, 0.0f,
                                        static_cast<float>(width_ - 1));
            const int x0 = static_cast<int>(sx);
            const int x1 = std::min(x0 + 1, width_ - 1);
            const float fx = sx - static_cast<float>(x0);
            // Premultiplied channels interpolate without dark fringes.
            for (size_t c = 0; c < 4; ++c) {
                const float top = premultiplied_[index(x0, y0) + c] * (1.0f - fx) +
                                  premultiplied_[index(x1, y0) + c] * fx;
                const float bottom = premultiplied_[index(x0, y1) + c] * (1.0f - fx) +
                                     premultiplied_[index(x1, y1) + c] * fx;
                out.premultiplied_[target + c] = top * (1.0f - fy) + bottom * fy;
            }
        }
    }
    return out;
}

// The coordinates must lie inside the pixmap; nothing here checks them.
ColorF Pixmap::At(int x, int y) const {
    const size_t index =
        (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    const float alpha = premultiplied_[index + 3];
    // An empty pixel has no colour to recover, and dividing by its alpha would give NaN.
    if (alpha <= 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
    return {premultiplied_[index] / alpha, premultiplied_[index + 1] / alpha,
            premultiplied_[index + 2] / alpha, alpha};
}

std::vector<uint8_t> Pixmap::ToRgba8() const {
    std::vector<uint8_t> bytes(premultiplied_.size());
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const ColorF pixel = At(x, y);
            const size_t index =
                (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
            bytes[index] = ToByte(pixel.r);
            bytes[index + 1] = ToByte(pixel.g);
            bytes[index + 2] = ToByte(pixel.b);
            bytes[index + 3] = ToByte(pixel.a);
        }
    }
    return bytes;
}

}  // namespace engine::raster
