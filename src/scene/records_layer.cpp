#include <string>

#include "engine/scene/scene.hpp"
#include "scene/screen_layers.hpp"
#include "screens/ui_records.hpp"

namespace {

constexpr int kButtons = layers::kOverlay + 2;
constexpr int kTexts = layers::kOverlayText;
constexpr float kTableTop = 500.0f;
constexpr float kTablePitch = 52.0f;

// The scene's screen, found when a button is pressed.
UIRecords& Screen(engine::Scene& scene) {
    return scene.Get<UIRecords>();
}

struct Column {
    const char* title;
    float x;
    engine::TextAlign align;
    // Pointer to the member of a row that holds this column's text. It lets one loop fill every
    // field, so a new column needs only a RowView field and a line in kColumns.
    engine::Ref<engine::UIText> UIRecords::RowView::*field;
};

constexpr Column kColumns[] = {
    {"#", 64.0f, engine::TextAlign::Right, &UIRecords::RowView::rank},
    {"SCORE", 200.0f, engine::TextAlign::Right, &UIRecords::RowView::score},
    {"ROWS", 296.0f, engine::TextAlign::Right, &UIRecords::RowView::rows},
    {"PIECES", 412.0f, engine::TextAlign::Right, &UIRecords::RowView::pieces},
    {"TIME", 532.0f, engine::TextAlign::Right, &UIRecords::RowView::time},
    {"DATE", 556.0f, engine::TextAlign::Left, &UIRecords::RowView::date},
};

// Places the heads 56 above the first row, then makes kShown rows of empty texts and stores each
// in its row's field.
void BuildTable(WidgetBuilder& ui, engine::GameObject& root, UIRecords& screen) {
    for (const Column& column : kColumns) {
        ui.Text(&root, std::string("RecordsHead") + column.title, column.x, kTableTop - 56.0f,
                column.title, 20.0f, palette::kMuted, kTexts, column.align);
    }
    for (size_t i = 0; i < UIRecords::kShown; ++i) {
        // Row i = 3 sits at 500 + 3 * 52 = 656.
        const float y = kTableTop + kTablePitch * static_cast<float>(i);
        for (const Column& column : kColumns) {
            // Names join the column title and a row number from 1, so the first score is
            // "RecordsSCORE1" and changing a title also renames its widgets.
            screen.table[i].*column.field = engine::RefTo(
                ui.Text(&root, "Records" + std::string(column.title) + std::to_string(i + 1),
                        column.x, y, "", 22.0f, palette::kText, kTexts, column.align));
        }
    }
}

}  // namespace

engine::GameObject& BuildRecordsScreen(WidgetBuilder& ui, engine::GameObject& menuRoot,
                                       UIRecords& screen) {
    engine::GameObject& root = ui.Overlay(&menuRoot, "Records", "RECORDS", 1240.0f, 640.0f, 100.0f,
                                          [&scene = ui.GetScene()] { Screen(scene).Close(); });
    root.GetScene().Find("RecordsBackButton")->GetComponent<engine::UIButton>()->preferredFocus =
        true;
    const std::pair<const char*, GameMode> tabs[] = {{"HARD MODE", GameMode::HardMode},
                                                     {"CLASSIC", GameMode::Classic}};
    for (size_t i = 0; i < 2; ++i) {
        const GameMode mode = tabs[i].second;
        engine::UIButton& tab = ui.Button(
            &root, std::string("RecordsTab") + (i == 0 ? "HardMode" : "Classic"),
            250.0f + 220.0f * static_cast<float>(i), 190.0f, 200.0f, 72.0f, tabs[i].first,
            palette::kButtonAlt, [&scene = ui.GetScene(), mode] { Screen(scene).ShowMode(mode); },
            kButtons);
        screen.tabs[i] = tab.Object().GetRef<engine::UIImage>();
    }
    screen.best = engine::RefTo(
        ui.Text(&root, "RecordsBest", 360.0f, 290.0f, "", 44.0f, palette::kAccent, kTexts));
    screen.totals = engine::RefTo(
        ui.Text(&root, "RecordsTotals", 360.0f, 350.0f, "", 22.0f, palette::kText, kTexts));
    BuildTable(ui, root, screen);
    screen.empty = engine::RefTo(ui.Text(&root, "RecordsEmpty", 360.0f, 640.0f,
                                         "NO FINISHED GAMES YET", 28.0f, palette::kMuted, kTexts));
    screen.screen = root.Self();
    return root;
}
