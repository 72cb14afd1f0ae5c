#pragma once
#include "scene/widget_builder.hpp"
#include "screens/synth_sounds.hpp"

class UIIngame;
class UIHome;

/// The in-game layer: read-outs, previews, on-screen controls and the four menus. Fills the
/// display's fields with the widgets it makes.
engine::GameObject& BuildIngameLayer(WidgetBuilder& ui, engine::GameObject& menuRoot,
                                     UIIngame& display);

/// The home layer: the home panel with the mode buttons and switches, and the level list
/// with one entry per level definition.
engine::GameObject& BuildHomeLayer(WidgetBuilder& ui, engine::GameObject& menuRoot, UIHome& home,
                                   int levelCount, engine::GameObject& music,
                                   engine::GameObject& soundEffects);
