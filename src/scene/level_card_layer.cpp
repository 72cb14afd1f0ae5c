#include <string>

#include "engine/scene/scene.hpp"
#include "scene/screen_layers.hpp"
#include "screens/level_card.hpp"

namespace {
constexpr int kButtons = layers::kOverlay + 2;
}  // namespace

engine::GameObject& BuildLevelCard(WidgetBuilder& ui, engine::GameObject& menuRoot,
                                   LevelCard& card) {
    engine::GameObject& root =
        ui.Overlay(&menuRoot, "LevelCard", "LEVEL 1", 600.0f, 600.0f, 380.0f);
    card.title = root.GetScene().Find("LevelCardTitle")->GetRef<engine::UIText>();
    for (size_t i = 0; i < card.missions.size(); ++i) {
        card.missions[i] = engine::RefTo(ui.Text(&root, "LevelCardMission" + std::to_string(i + 1),
                                                 360.0f, 470.0f + 56.0f * static_cast<float>(i), "",
                                                 32.0f, palette::kText, layers::kOverlayText));
    }
    ui.Button(
          &root, "LevelCardStart", 360.0f, 660.0f, 440.0f, 96.0f, "START", palette::kGood,
          [&scene = ui.GetScene()] { scene.Get<LevelCard>().Start(); }, kButtons)
        .preferredFocus = true;
    ui.Button(
        &root, "LevelCardBack", 360.0f, 780.0f, 440.0f, 96.0f, "BACK", palette::kButtonAlt,
        [&scene = ui.GetScene()] { scene.Get<LevelCard>().Close(); }, kButtons);
    card.skipped = engine::RefTo(ui.Text(&root, "LevelCardSkipped", 360.0f, 862.0f, "", 24.0f,
                                         palette::kMuted, layers::kOverlayText));
    card.card = root.Self();
    return root;
}
