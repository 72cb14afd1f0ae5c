/*
 * Shows a long grid of entries through a small set of reused cells: a scroll clamps the first row,
 * then repositions and refills every cell from the new offset.
 */
#include "engine/ui/scroll_list.hpp"

#include <algorithm>

#include "engine/scene/game_object.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

void ScrollList::ScrollTo(int firstRow) {
    const int last = std::max(0, RowCount() - visibleRows);
    firstRow_ = std::clamp(firstRow, 0, last);
    Refill();
}

void ScrollList::Refill() {
    const int cellCount = std::min(entryCount, std::max(0, columns * visibleRows));
    while (static_cast<int>(Object().Children().size()) < cellCount) {
        GetScene().Instantiate(cellTemplate, &Object());
    }
    const float left = -cellSpacing.x * static_cast<float>(columns - 1) / 2.0f;
    for (int i = 0; i < cellCount; ++i) {
        GameObject& cell = *Object().Child(static_cast<size_t>(i));
        // With 30 entries in 4 columns, 6 rows shown and firstRow_ at 2, the last cell (i = 23)
        // gets index 31, past the end, and is hidden.
        const int index = firstRow_ * columns + i;
        const int row = i / columns;
        const int column = i % columns;
        cell.SetLocalPosition({left + cellSpacing.x * static_cast<float>(column),
                               -cellSpacing.y * static_cast<float>(row), 0.0f});
        cell.SetActive(index < entryCount);
        if (index < entryCount && fill) fill(cell, index);
    }
}

}  // namespace engine
