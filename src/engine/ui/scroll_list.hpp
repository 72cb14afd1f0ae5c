#pragma once
#include <functional>

#include "engine/scene/component.hpp"
#include "engine/scene/math.hpp"
#include "engine/scene/prefab.hpp"

namespace engine {

class GameObject;

/// A recycling scroll list: a grid of a few cell objects, children of its own object, that
/// are refilled as the list scrolls. `fill(cell, index)` is called for each cell it shows.
class ScrollList : public Component {
public:
    Prefab cellTemplate;
    int entryCount = 0;
    int columns = 4;
    int visibleRows = 6;
    Vec2 cellSpacing{1.5f, 1.5f};  ///< world units between cell centres
    std::function<void(GameObject& cell, int index)> fill;

    void OnStart() override { Refill(); }
    /// Shows the rows starting at `firstRow` (clamped to the list).
    void ScrollTo(int firstRow);
    void ScrollBy(int rows) { ScrollTo(firstRow_ + rows); }
    int FirstRow() const { return firstRow_; }
    int RowCount() const { return columns > 0 ? (entryCount + columns - 1) / columns : 0; }
    /// Creates the cells if needed and fills every visible one again.
    void Refill();

private:
    int firstRow_ = 0;
};

}  // namespace engine
