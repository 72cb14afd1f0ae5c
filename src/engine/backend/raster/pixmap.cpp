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

Pixmap::Pixmap(int width, int height) : Pixmap(width, height, 0, height) {}

Pixmap::Pixmap(int width, int height, int firstRow, int rows)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      firstRow_(std::clamp(firstRow, 0, height_ - 1)),
      rows_(std::clamp(rows, 1, height_ - firstRow_)),
      premultiplied_(static_cast<size_t>(width_) * static_cast<size_t>(rows_) * 4, 0.0f) {}

void Pixmap::Blend(size_t index, ColorF color, float coverage) {
    const float alpha = std::clamp(color.a, 0.0f, 1.0f) * coverage;
    const float keep = 1.0f - alpha;
    float* pixel = &premultiplied_[index];
    pixel[0] = color.r * alpha + pixel[0] * keep;
    pixel[1] = color.g * alpha + pixel[1] * keep;
    pixel[2] = color.b * alpha + pixel[2] * keep;
    pixel[3] = alpha + pixel[3] * keep;
}

template <class Sink>
void Pixmap::Resample(int width, int height, const Sink& sink) const {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Where each output column samples, worked out once for all rows.
    struct Column {
        size_t left, right;
        float weight;
    };
    const auto source = [](int at, int count, int from) {
        const float step = static_cast<float>(from) / static_cast<float>(count);
        return std::clamp((static_cast<float>(at) + 0.5f) * step - 0.5f, 0.0f,
                          static_cast<float>(from - 1));
    };
    std::vector<Column> columns(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const float sx = source(x, width, width_);
        const int x0 = static_cast<int>(sx);
        columns[static_cast<size_t>(x)] = {static_cast<size_t>(x0) * 4,
                                           static_cast<size_t>(std::min(x0 + 1, width_ - 1)) * 4,
                                           sx - static_cast<float>(x0)};
    }
    size_t target = 0;
    for (int y = 0; y < height; ++y) {
        const float sy = source(y, height, rows_);
        const int y0 = static_cast<int>(sy);
        const float fy = sy - static_cast<float>(y0);
        const float* top = &premultiplied_[Index(0, firstRow_ + y0)];
        const float* bottom = &premultiplied_[Index(0, firstRow_ + std::min(y0 + 1, rows_ - 1))];
        for (const Column& column : columns) {
            // Premultiplied channels interpolate without dark fringes.
            float pixel[4];
            for (size_t c = 0; c < 4; ++c) {
                const float upper = top[column.left + c] * (1.0f - column.weight) +
                                    top[column.right + c] * column.weight;
                const float lower = bottom[column.left + c] * (1.0f - column.weight) +
                                    bottom[column.right + c] * column.weight;
                pixel[c] = upper * (1.0f - fy) + lower * fy;
            }
            sink(target, pixel);
            target += 4;
        }
    }
}

Pixmap Pixmap::Resized(int width, int height) const {
    Pixmap out(width, height);
    Resample(out.width_, out.height_, [&out](size_t target, const float* pixel) {
        std::copy(pixel, pixel + 4,
                  out.premultiplied_.begin() + static_cast<std::ptrdiff_t>(target));
    });
    return out;
}

ColorF Pixmap::At(int x, int y) const {
    const size_t index = Index(x, y);
    const float alpha = premultiplied_[index + 3];
    if (alpha <= 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
    return {premultiplied_[index] / alpha, premultiplied_[index + 1] / alpha,
            premultiplied_[index + 2] / alpha, alpha};
}

std::vector<uint8_t> Pixmap::ToRgba8() const {
    std::vector<uint8_t> bytes(premultiplied_.size());
    for (size_t index = 0; index < premultiplied_.size(); index += 4) {
        const float alpha = premultiplied_[index + 3];
        const float unmultiply = alpha > 0.0f ? 1.0f / alpha : 0.0f;
        for (size_t c = 0; c < 3; ++c)
            bytes[index + c] = ToByte(premultiplied_[index + c] * unmultiply);
        bytes[index + 3] = ToByte(alpha);
    }
    return bytes;
}

}  // namespace engine::raster
