#include <string>

#include "challenge/challenge_screen.hpp"
#include "engine/scene/scene.hpp"
#include "scene/screen_layers.hpp"

namespace {
constexpr int kButtons = layers::kOverlay + 2;
}  // namespace

engine::GameObject& BuildChallengeCard(WidgetBuilder& ui, engine::GameObject& menuRoot,
                                       engine::GameObject& homePanel, ChallengeScreen& screen) {
    engine::Scene& scene = ui.GetScene();
    engine::GameObject& root =
        ui.Overlay(&menuRoot, "ChallengeCard", "CHALLENGE", 780.0f, 600.0f, 290.0f);
    screen.title = scene.Find("ChallengeCardTitle")->GetRef<engine::UIText>();
    for (size_t i = 0; i < screen.missions.size(); ++i) {
        const float y = 390.0f + 52.0f * static_cast<float>(i);
        screen.missions[i] =
            engine::RefTo(ui.Text(&root, "ChallengeMission" + std::to_string(i + 1), 360.0f, y, "",
                                  32.0f, palette::kText, layers::kOverlayText));
    }
    for (size_t i = 0; i < screen.records.size(); ++i) {
        const float y = 520.0f + 44.0f * static_cast<float>(i);
        engine::UIText& line = ui.Text(&root, "ChallengeRecord" + std::to_string(i + 1), 360.0f, y,
                                       "", 24.0f, palette::kMuted, layers::kOverlayText);
        line.maxWidth = PxSize(640.0f, 0.0f).x;
        screen.records[i] = engine::RefTo(line);
    }
    ui.Button(
          &root, "ChallengePlay", 360.0f, 660.0f, 440.0f, 96.0f, "PLAY", palette::kGood,
          [&scene] { scene.Get<ChallengeScreen>().Play(); }, kButtons)
        .preferredFocus = true;
    screen.watchButton =
        ui.Button(
              &root, "ChallengeWatch", 360.0f, 770.0f, 440.0f, 96.0f, "WATCH", palette::kButton,
              [&scene] { scene.Get<ChallengeScreen>().Watch(); }, kButtons)
            .Object()
            .Self();
    ui.Button(
        &root, "ChallengeBack", 360.0f, 880.0f, 440.0f, 96.0f, "BACK", palette::kButtonAlt,
        [&scene] { scene.Get<ChallengeScreen>().Close(); }, kButtons);
    engine::UIText& notice =
        ui.Text(&homePanel, "ChallengeNotice", 360.0f, 440.0f, "", 22.0f, palette::kAccent);
    notice.maxWidth = PxSize(660.0f, 0.0f).x;
    notice.Object().SetActive(false);
    screen.notice = engine::RefTo(notice);
    screen.card = root.Self();
    return root;
}
