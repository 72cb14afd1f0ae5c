#include "engine/backend/raster/changed_areas.hpp"

#include <algorithm>

namespace engine::raster {

namespace {

// Touching or overlapping rectangles.
bool Meet(const PixelRect& a, const PixelRect& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

void ForEachChangedItem(const std::vector<DrawItem>& shown, const std::vector<DrawItem>& items,
                        const std::function<void(const DrawItem&)>& visit) {
    if (shown.size() == items.size()) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (shown[i] == items[i]) continue;
            visit(shown[i]);
            visit(items[i]);
        }
        return;
    }
    size_t first = 0;
    size_t lastShown = shown.size();
    size_t lastItem = items.size();
    while (first < shown.size() && first < items.size() && shown[first] == items[first])
        ++first;
    while (lastShown > first && lastItem > first && shown[lastShown - 1] == items[lastItem - 1]) {
        --lastShown;
        --lastItem;
    }
    for (size_t i = first; i < lastShown; ++i)
        visit(shown[i]);
    for (size_t i = first; i < lastItem; ++i)
        visit(items[i]);
}

void ChangedAreas::Add(PixelRect rect) {
    if (rect.Width() <= 0 || rect.Height() <= 0) return;
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = areas_.begin(); it != areas_.end(); ++it) {
            if (!Meet(*it, rect)) continue;
            rect = Union(*it, rect);
            areas_.erase(it);
            joined = true;
            break;
        }
    }
    areas_.push_back(rect);
}

std::vector<PixelRect> ChangedAreas::Within(const PixelRect& clip) const {
    std::vector<PixelRect> areas = areas_;
    if (areas.size() > kMaxAreas) {
        PixelRect all = areas.front();
        for (const PixelRect& area : areas)
            all = Union(all, area);
        areas = {all};
    }
    std::vector<PixelRect> inside;
    for (const PixelRect& area : areas) {
        const PixelRect cut{std::max(area.x0, clip.x0), std::max(area.y0, clip.y0),
                            std::min(area.x1, clip.x1), std::min(area.y1, clip.y1)};
        if (cut.Width() > 0 && cut.Height() > 0) inside.push_back(cut);
    }
    return inside;
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

}  // namespace engine::raster
