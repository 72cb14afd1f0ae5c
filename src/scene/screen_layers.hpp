#pragma once
#include "scene/widget_builder.hpp"
#include "screens/synth_sounds.hpp"

class UIIngame;
class UIHome;
class UISettings;
class UIRecords;
class LevelCard;
class ChallengeScreen;

/// The in-game layer: read-outs, previews, on-screen controls and the four menus. Fills the
/// display's fields with the widgets it makes.
engine::GameObject& BuildIngameLayer(WidgetBuilder& ui, engine::GameObject& menuRoot,
                                     UIIngame& display);

/// The home layer: the home panel with the mode buttons and switches, and the level list
/// with one entry per level definition.
engine::GameObject& BuildHomeLayer(WidgetBuilder& ui, engine::GameObject& menuRoot, UIHome& home,
                                   int levelCount, engine::GameObject& music,
                                   engine::GameObject& soundEffects);

/// The settings screen: game settings, keyboard and controller bindings; hidden until opened.
engine::GameObject& BuildSettingsScreen(WidgetBuilder& ui, engine::GameObject& menuRoot,
                                        UISettings& screen);

/// The records screen of the endless modes; hidden until opened.
engine::GameObject& BuildRecordsScreen(WidgetBuilder& ui, engine::GameObject& menuRoot,
                                       UIRecords& screen);

/// The card that names a level's missions before it starts; hidden until shown.
engine::GameObject& BuildLevelCard(WidgetBuilder& ui, engine::GameObject& menuRoot,
                                   LevelCard& card);

/// The card of a challenge link, hidden until a link opens it, and the home panel's line that
/// says why a link opened nothing.
engine::GameObject& BuildChallengeCard(WidgetBuilder& ui, engine::GameObject& menuRoot,
                                       engine::GameObject& homePanel, ChallengeScreen& screen);
