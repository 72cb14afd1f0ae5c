#include "screens/ui_records.hpp"

#include "engine/scene/scene.hpp"
#include "engine/scene/single_instance.hpp"
#include "store/records.hpp"

namespace {

constexpr engine::Color kTabOn{58, 92, 178, 255};
constexpr engine::Color kTabOff{48, 58, 86, 255};

void Set(const engine::Ref<engine::UIText>& widget, const std::string& text) {
    if (widget) widget->text = text;
}

}  // namespace

void UIRecords::OnCreate() {
    engine::ClaimInstance(*this);
}

void UIRecords::Open() {
    if (screen) screen->SetActive(true);
    ShowMode(mode);
}

void UIRecords::Close() {
    if (screen) screen->SetActive(false);
}

bool UIRecords::IsOpen() const {
    return screen && screen->ActiveInHierarchy();
}

void UIRecords::ShowMode(GameMode shown) {
    mode = shown == GameMode::HardMode ? GameMode::HardMode : GameMode::Classic;
    for (size_t i = 0; i < tabs.size(); ++i) {
        const bool on = (i == 0) == (mode == GameMode::HardMode);
        if (tabs[i]) tabs[i]->color = on ? kTabOn : kTabOff;
    }
    const RecordsManager* records = GetScene().Find<RecordsManager>();
    if (records == nullptr) return;
    const ModeTotals sum = records->Totals(mode);
    Set(totals, "GAMES " + std::to_string(sum.games) + "   ROWS " + std::to_string(sum.rows) +
                    "   PIECES " + std::to_string(sum.pieces) + "   TIME " +
                    PlayTimeText(sum.seconds));
    Set(best, "BEST " + std::to_string(sum.best));
    const auto top = records->Top(mode, kShown);
    if (empty) empty->Object().SetActive(top.empty());
    for (size_t i = 0; i < table.size(); ++i) {
        const RowView& row = table[i];
        const bool filled = i < top.size();
        Set(row.rank, filled ? std::to_string(i + 1) : "");
        Set(row.score, filled ? std::to_string(top[i].score) : "");
        Set(row.rows, filled ? std::to_string(top[i].rows) : "");
        Set(row.pieces, filled ? std::to_string(top[i].pieces) : "");
        Set(row.time, filled ? PlayTimeText(top[i].seconds) : "");
        Set(row.date, filled ? top[i].date.substr(0, 10) : "");
    }
}
