#pragma once
#include "engine/scene/component.hpp"
#include "playfield/game_types.hpp"

/// The component on every board box: the cell it stands in and its colour.
class ControlBox : public engine::Component {
public:
    bool TakesFrameSteps() const override { return false; }
    Location location;
    BoxColor color = BoxColor::Space;
};
