#pragma once
#include <functional>
#include <vector>

#include "engine/backend/raster/canvas_fit.hpp"
#include "engine/render/draw_list.hpp"

namespace engine::raster {

/// Calls `visit` for every item that differs between `shown` (the list a target holds) and
/// `items`, from both lists: position by position when the lists are as long (pooled objects
/// change in place), else everything between their common start and their common end.
void ForEachChangedItem(const std::vector<DrawItem>& shown, const std::vector<DrawItem>& items,
                        const std::function<void(const DrawItem&)>& visit);

/// The window rectangles to paint again: an added rectangle joins every area it meets, and
/// more separate areas than kMaxAreas are painted as the one rectangle around them.
class ChangedAreas {
public:
    static constexpr size_t kMaxAreas = 8;

    void Add(PixelRect rect);
    /// The areas inside `clip`, none when nothing changed there.
    std::vector<PixelRect> Within(const PixelRect& clip) const;

private:
    std::vector<PixelRect> areas_;
};

/// Whether the rectangles overlap (not only touch).
bool Overlap(const PixelRect& a, const PixelRect& b);

}  // namespace engine::raster
